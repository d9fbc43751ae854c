#pragma once
// A loaded interstitial or rewarded advert. Each one shows at most once; after it closed or failed to
// open the game loads a new one. Events fire on the main thread, from the service's pump, never inside
// the call that caused them.
#include <string>

#include "engine/Event.h"
#include "platform/ads/AdTypes.h"

namespace rf {

class FullScreenAd {
  public:
    virtual ~FullScreenAd() = default;

    /// True while the advert is loaded, not yet shown and not destroyed.
    virtual bool CanShowAd() const = 0;
    /// Where the fill came from, for diagnostics; never holds the unit identifier.
    virtual std::string GetResponseInfo() const = 0;
    /// Releases the advert; it raises no more events.
    virtual void Destroy() = 0;

    /// The viewer dismissed the advert, or it played to its end.
    Event<> OnAdFullScreenContentClosed;
    /// Show was called but the advert could not open.
    Event<const AdError&> OnAdFullScreenContentFailed;
};

}  // namespace rf
