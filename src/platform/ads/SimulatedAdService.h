#pragma once
// An advertising service that runs inside the game: no network, no account. Loads answer after a latency
// with a fill decided by a seeded draw; interstitial and rewarded adverts are full-screen overlays the
// game draws (AdvertOverlay) that play for a fixed length and can be closed early. Everything it reports
// is queued and delivered by Pump(), on the main thread, timed by real time.
#include <functional>
#include <memory>

#include "platform/ads/IAdService.h"
#include "platform/ads/SimulatedAdSettings.h"

namespace rf {

struct SimulatedAdCore;

class SimulatedAdService final : public IAdService {
  public:
    /// clock returns seconds of real time; by default the frame loop's real-time clock.
    explicit SimulatedAdService(SimulatedAdSettings settings = {}, std::function<double()> clock = {});
    ~SimulatedAdService() override;
    SimulatedAdService(const SimulatedAdService&) = delete;
    SimulatedAdService& operator=(const SimulatedAdService&) = delete;

    void Initialize(std::function<void()> onComplete) override;
    void SetRaiseAdEventsOnMainThread(bool value) override;
    void LoadInterstitialAd(const std::string& unitId, const AdRequest& request,
                            LoadCallback<InterstitialAd> onLoaded) override;
    void LoadRewardedAd(const std::string& unitId, const AdRequest& request,
                        LoadCallback<RewardedAd> onLoaded) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                 AdPosition position) override;
    void Pump() override;
    AdvertOverlayState Overlay() const override;
    bool CloseOverlay() override;

    /// Changes act from the next answer; the fill source keeps its sequence (Reseed restarts it).
    SimulatedAdSettings& settings();
    void Reseed(uint64_t seed);

    bool IsInitialized() const;
    bool RaisesEventsOnMainThread() const;
    /// Loads asked for so far, by format (banner loads included).
    int LoadRequests(AdFormat format) const;
    /// Callbacks and events waiting for a Pump.
    int PendingCount() const;

  private:
    std::shared_ptr<SimulatedAdCore> core;
};

}  // namespace rf
