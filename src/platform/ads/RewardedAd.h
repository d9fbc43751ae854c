#pragma once
// A full-screen advert that pays a reward when the viewer watches it to the end.
#include <functional>

#include "platform/ads/FullScreenAd.h"

namespace rf {

class RewardedAd : public FullScreenAd {
  public:
    /// onUserEarnedReward runs once, and only when the advert played to its end; closing early or
    /// failing to open never calls it.
    virtual void Show(std::function<void(const AdReward&)> onUserEarnedReward) = 0;
};

}  // namespace rf
