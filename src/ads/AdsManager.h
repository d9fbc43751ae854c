#pragma once
// Owns the loaded adverts: loads one interstitial and one rewarded advert, reloads them after each use
// or failure, shows them for the other screens, and lets at most one rewarded advert be asked for per
// 30 s. Created in the start-up scene, kept across scene loads; the first copy wins.
//
//   if (AdsManager::Instance) AdsManager::Instance->ShowRewardedAd([self = Ref<Game>(this)] {
//       if (self) self->CompleteMethod();
//   });
#include <functional>
#include <memory>
#include <string>

#include "ads/AdmobID.h"
#include "ads/AdsTuning.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "platform/ads/IAdService.h"

namespace rf {

class AdsManager : public Component {
  public:
    /// The registered manager; empty before the start-up scene made one and after it is gone.
    static Ref<AdsManager> Instance;

    /// Told to the player when a rewarded advert is asked for and none can play.
    static constexpr const char* NotAvailableNotice = "Ads not available now !";

    AdmobID admobID;
    std::shared_ptr<RewardedAd> _rewardedAd;
    std::shared_ptr<InterstitialAd> _interstitialAd;
    std::shared_ptr<BannerView> _bannerView;
    /// False for 30 s after each rewarded request.
    bool canShowReward = true;

    /// Notices for the player ("Ads not available now !"); the screens pass them to the notice pop-up.
    /// Without a listener the text goes to the log.
    Event<const std::string&> OnNotice;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    /// Shows the loaded interstitial if it is ready, otherwise loads one for next time.
    void ShowInterstitialAd();
    /// Shows a rewarded advert; CompleteMethod runs once, on the main thread, only if the viewer watched
    /// it to the end. Refused (with the notice) during the cool-down or when none is loaded.
    void ShowRewardedAd(std::function<void()> CompleteMethod);
    /// A rewarded advert is loaded and can be shown.
    bool CanShowRewardAd() const;
    /// Initialises the service and loads one interstitial and one rewarded advert for admobID's units.
    void LoadAdsWhenLoadID();
    void LoadLoadInterstitialAd();
    void LoadRewardedAd();
    /// Creates the bottom banner if there is none and loads it.
    void LoadAd();
    void CreateBannerView();
    void DestroyBannerView();

    /// Seconds of cool-down left (whole seconds, counted down in real time).
    int CoolDownLeft() const { return coolDownLeft; }
    /// The pause the next failed rewarded load will wait before asking again.
    float NextRewardedRetryDelay() const { return rewardedRetryDelay; }
    /// A rewarded retry is waiting for its pause to run out.
    bool IsRewardedRetryWaiting() const { return IsRoutineRunning(retryRoutine); }

  private:
    Routine TimerCountDown(int seconds);
    Routine coroRetryRewarded(float delay);
    void ScheduleRewardedRetry();
    void ShowNotice(const std::string& text);
    void RegisterInterstitialEvents(InterstitialAd& ad);
    void RegisterRewardedEvents(RewardedAd& ad);

    bool duplicate = false;
    // Load answers for an older request than the latest are dropped, so a reload always wins.
    uint64_t interstitialRequest = 0, rewardedRequest = 0;
    bool rewardedLoading = false;
    float rewardedRetryDelay = tune::ads::kFirstRetryDelay;
    int coolDownLeft = 0;
    RoutineId timerRoutine, retryRoutine;
};

}  // namespace rf
