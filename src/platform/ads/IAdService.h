#pragma once
// The advertising service as the game sees it: load and show interstitial, rewarded and banner adverts.
// Every callback and event arrives on the main thread from Pump(), never inside the call that caused it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/ads/AdvertOverlayState.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"

namespace rf {

class IAdService {
  public:
    template <class T>
    using LoadCallback = std::function<void(std::shared_ptr<T> ad, std::optional<AdError> error)>;

    virtual ~IAdService() = default;

    /// Starts the service; onComplete (may be empty) runs once it is ready. Loads may be asked before.
    virtual void Initialize(std::function<void()> onComplete) = 0;
    /// Deliver events on the game's main thread (from Pump) rather than on the service's own threads.
    virtual void SetRaiseAdEventsOnMainThread(bool value) = 0;

    /// The callback gets the advert, or no advert and the error.
    virtual void LoadInterstitialAd(const std::string& unitId, const AdRequest& request,
                                    LoadCallback<InterstitialAd> onLoaded) = 0;
    virtual void LoadRewardedAd(const std::string& unitId, const AdRequest& request,
                                LoadCallback<RewardedAd> onLoaded) = 0;
    /// A banner for the unit, not yet loaded.
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                         AdPosition position) = 0;

    /// Delivers what is due; called once per frame by AdServicePump.
    virtual void Pump() = 0;

    /// For services whose adverts the game draws (the simulated one); others draw their own.
    virtual AdvertOverlayState Overlay() const { return {}; }
    /// The overlay's close control was pressed; false when there is nothing to close yet.
    virtual bool CloseOverlay() { return false; }
};

}  // namespace rf
