#pragma once
// What a service whose adverts the game draws itself wants on screen this frame.
#include <string>

#include "platform/ads/AdTypes.h"

namespace rf {

struct AdvertOverlayState {
    /// A full-screen advert is playing: draw it over everything and route no touches to the game.
    bool visible = false;
    AdFormat format = AdFormat::Interstitial;
    std::string title = "Advertisement";
    /// Whole seconds until the advert ends, rounded up.
    int secondsLeft = 0;
    /// The close control accepts presses; closing a rewarded advert now forfeits the reward.
    bool closeEnabled = false;
    /// A loaded banner sits at the bottom of the screen.
    bool bannerVisible = false;
};

}  // namespace rf
