#pragma once
// A strip advert at the edge of the screen, shown once loaded until destroyed.
#include "engine/Event.h"
#include "platform/ads/AdTypes.h"

namespace rf {

class BannerView {
  public:
    virtual ~BannerView() = default;

    virtual void LoadAd(const AdRequest& request) = 0;
    /// Removes the banner from the screen; it raises no more events.
    virtual void Destroy() = 0;
    virtual bool IsLoaded() const = 0;

    Event<> OnBannerAdLoaded;
    Event<const AdError&> OnBannerAdLoadFailed;
};

}  // namespace rf
