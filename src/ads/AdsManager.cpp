#include "ads/AdsManager.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "platform/ads/AdService.h"
#include "platform/ads/AdServicePump.h"
#include "platform/ads/AdvertOverlay.h"

namespace rf {

Ref<AdsManager> AdsManager::Instance;

namespace {
// An answer can bring neither an advert nor an error; the fallback text covers that case.
std::string ErrorText(const std::optional<AdError>& error) {
    return error ? error->message : std::string("no advert in the answer");
}
}  // namespace

void AdsManager::Awake() {
    if (Instance && Instance.Get() != this) {
        // A later copy (the start-up scene loaded again): the first one keeps the adverts.
        duplicate = true;
        Destroy(&gameObject());
        return;
    }
    Instance = this;
    if (!DontDestroyOnLoad(&gameObject())) {
        // Another surviving object of this name took the place; it wins, and this one is going.
        duplicate = true;
        Instance.Reset();
        return;
    }
    Time::Get().targetFrameRate = ProjectSettings::Current().targetFrameRate + tune::ads::kStartFrameRateLead;
    // The service's answers arrive from this pump, which lives and survives with the manager.
    if (!GetComponent<AdServicePump>()) gameObject().AddComponent<AdServicePump>();
    // Services that leave drawing to the game get their adverts drawn here, above every screen.
    if (!GetComponentInChildren<AdvertOverlay>(true))
        gameObject().scene()->CreateObject("AdvertOverlay", &transform())->AddComponent<AdvertOverlay>();
    LoadAdsWhenLoadID();
}

void AdsManager::OnEnable() {
    // A copy on its way out must not start routines or load adverts of its own.
    if (duplicate) return;
    // Hiding the object ended the routines; pick the cool-down and the retries up where they were.
    if (!canShowReward && !IsRoutineRunning(timerRoutine))
        timerRoutine = StartRoutine(TimerCountDown(coolDownLeft));
    // Loads only if no advert is held, on its way or waiting for a retry. A retry that was cut off
    // loads at once instead of serving the rest of its pause, but the grown delay is kept for the
    // next failure.
    if (!_rewardedAd && !rewardedLoading && !IsRoutineRunning(retryRoutine) && HasStarted()) LoadRewardedAd();
}

void AdsManager::OnDestroy() {
    // Only the registered manager clears Instance; a duplicate being destroyed must leave the
    // first one in place.
    if (Instance.Get() == this) Instance.Reset();
    // Destroy ends the advert itself, whereas reset only drops this reference to it, so both are
    // needed.
    if (_interstitialAd) _interstitialAd->Destroy();
    if (_rewardedAd) _rewardedAd->Destroy();
    DestroyBannerView();
    _interstitialAd.reset();
    _rewardedAd.reset();
}

void AdsManager::LoadAdsWhenLoadID() {
    IAdService& service = AdService();
    // The callback is empty because nothing waits for it: the loads below are issued straight
    // away.
    service.Initialize([] {});
    // Set before the first load, because the answer callbacks change the manager's fields without
    // a lock.
    service.SetRaiseAdEventsOnMainThread(true);
    log::Info("Advert units: interstitial {}, rewarded {}", AdmobID::Shorten(admobID.interstitial),
              AdmobID::Shorten(admobID.rewarded));
    LoadLoadInterstitialAd();
    LoadRewardedAd();
}

void AdsManager::LoadLoadInterstitialAd() {
    if (_interstitialAd) {
        _interstitialAd->Destroy();
        _interstitialAd.reset();
    }
    log::Info("Loading the interstitial ad.");
    // With requests 1 and 2 both out, the latest number is 2, so answer 1 is destroyed whenever it
    // arrives and answer 2 is kept.
    uint64_t request = ++interstitialRequest;
    Ref<AdsManager> self(this);
    AdService().LoadInterstitialAd(
        admobID.interstitial, AdRequest{},
        [self, request](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
            AdsManager* m = self.Get();
            if (!m || request != m->interstitialRequest) {
                if (ad) ad->Destroy();  // the manager is gone or asked again since
                return;
            }
            if (!ad || error) {
                // Not retried here: the next show attempt asks again.
                log::Error("interstitial ad failed to load an ad with error : {}", ErrorText(error));
                return;
            }
            log::Info("Interstitial ad loaded with response : {}", ad->GetResponseInfo());
            // Stored before its events are registered, since the handlers compare against the held
            // advert.
            m->_interstitialAd = ad;
            m->RegisterInterstitialEvents(*ad);
        });
}

void AdsManager::RegisterInterstitialEvents(InterstitialAd& ad) {
    log::Info("Register Event Interstitial Ads");
    Ref<AdsManager> self(this);
    // Used only for comparison, never dereferenced. Capturing the shared_ptr would let the
    // advert's own event keep it alive.
    const InterstitialAd* raw = &ad;
    // Only the advert still held may trigger a reload; an older one must not replace the current one.
    ad.OnAdFullScreenContentClosed.Add(this, [self, raw] {
        log::Info("Interstitial Ad full screen content closed.");
        if (AdsManager* m = self.Get(); m && m->_interstitialAd.get() == raw) m->LoadLoadInterstitialAd();
    });
    ad.OnAdFullScreenContentFailed.Add(this, [self, raw](const AdError& e) {
        log::Error("Interstitial ad failed to open full screen content with error : {}", e.message);
        if (AdsManager* m = self.Get(); m && m->_interstitialAd.get() == raw) m->LoadLoadInterstitialAd();
    });
}

void AdsManager::LoadRewardedAd() {
    if (IsRoutineRunning(retryRoutine)) StopRoutine(retryRoutine);
    retryRoutine = {};
    if (_rewardedAd) {
        _rewardedAd->Destroy();
        _rewardedAd.reset();
    }
    log::Info("Loading the rewarded ad.");
    uint64_t request = ++rewardedRequest;
    rewardedLoading = true;
    Ref<AdsManager> self(this);
    AdService().LoadRewardedAd(admobID.rewarded, AdRequest{},
                               [self, request](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
                                   AdsManager* m = self.Get();
                                   if (!m || request != m->rewardedRequest) {
                                       if (ad) ad->Destroy();
                                       return;
                                   }
                                   m->rewardedLoading = false;
                                   if (!ad || error) {
                                       log::Error("Rewarded ad failed to load an ad with error : {}",
                                                  ErrorText(error));
                                       m->ScheduleRewardedRetry();
                                       return;
                                   }
                                   m->rewardedRetryDelay = tune::ads::kFirstRetryDelay;
                                   log::Info("Rewarded ad loaded with response : {}", ad->GetResponseInfo());
                                   m->_rewardedAd = ad;
                                   m->RegisterRewardedEvents(*ad);
                               });
}

void AdsManager::ScheduleRewardedRetry() {
    float delay = rewardedRetryDelay;
    rewardedRetryDelay = std::min(rewardedRetryDelay * 2, tune::ads::kMaxRetryDelay);
    if (IsRoutineRunning(retryRoutine)) StopRoutine(retryRoutine);
    log::Info("Rewarded ad: asking again in {} s.", delay);
    retryRoutine = StartRoutine(coroRetryRewarded(delay));
}

Routine AdsManager::coroRetryRewarded(float delay) {
    // Real time: a paused game (time scale 0) still gets its advert back.
    co_await WaitRealSeconds{delay};
    retryRoutine = {};  // finished waiting; LoadRewardedAd must not stop the routine it runs in
    LoadRewardedAd();
}

void AdsManager::RegisterRewardedEvents(RewardedAd& ad) {
    log::Info("Register Event Rewarded Ads");
    Ref<AdsManager> self(this);
    const RewardedAd* raw = &ad;
    ad.OnAdFullScreenContentClosed.Add(this, [self, raw] {
        log::Info("Rewarded Ad full screen content closed.");
        if (AdsManager* m = self.Get(); m && m->_rewardedAd.get() == raw) m->LoadRewardedAd();
    });
    // An advert that could not open is replaced at once; the retry pause applies only if that new
    // load fails.
    ad.OnAdFullScreenContentFailed.Add(this, [self, raw](const AdError& e) {
        log::Error("Rewarded ad failed to open full screen content with error : {}", e.message);
        if (AdsManager* m = self.Get(); m && m->_rewardedAd.get() == raw) m->LoadRewardedAd();
    });
}

void AdsManager::ShowInterstitialAd() {
    if (_interstitialAd && _interstitialAd->CanShowAd()) {
        log::Info("Showing interstitial ad.");
        _interstitialAd->Show();
        return;
    }
    log::Error("Interstitial ad is not ready yet.");
    // Nothing is shown for this attempt, even if the load finishes soon. An advert that is held
    // but can no longer be shown is replaced as well.
    LoadLoadInterstitialAd();
}

void AdsManager::ShowRewardedAd(std::function<void()> CompleteMethod) {
    if (!canShowReward) {
        ShowNotice(NotAvailableNotice);
        return;
    }
    // The cool-down starts with the request, whether or not an advert is there to play.
    if (IsRoutineRunning(timerRoutine)) StopRoutine(timerRoutine);
    timerRoutine = StartRoutine(TimerCountDown(tune::ads::kRewardCoolDownSeconds));
    if (_rewardedAd && _rewardedAd->CanShowAd()) {
        _rewardedAd->Show([complete = std::move(CompleteMethod)](const AdReward&) {
            if (complete) complete();
        });
        return;
    }
    ShowNotice(NotAvailableNotice);
    // Nothing held and nothing on its way (a load was dropped with a hidden manager): ask now.
    if (!_rewardedAd && !rewardedLoading && !IsRoutineRunning(retryRoutine)) LoadRewardedAd();
}

bool AdsManager::CanShowRewardAd() const {
    return _rewardedAd && _rewardedAd->CanShowAd();
}

// Keeps the remaining seconds in a member so that OnEnable can resume from them. With 0 the loop
// is skipped and rewarded requests are allowed again at once.
Routine AdsManager::TimerCountDown(int seconds) {
    canShowReward = false;
    coolDownLeft = seconds;
    while (coolDownLeft > 0) {
        co_await WaitRealSeconds{1};
        coolDownLeft -= 1;
    }
    canShowReward = true;
}

void AdsManager::CreateBannerView() {
    log::Info("Creating banner view");
    if (_bannerView) DestroyBannerView();
    _bannerView = AdService().CreateBannerView(admobID.banner, AdSize::Banner(), AdPosition::Bottom);
    // The service may give no banner, which is why LoadAd checks again after calling this.
    if (!_bannerView) return;
    // Captures nothing, so the handler does not depend on the manager still existing. It only
    // logs; no new load follows.
    _bannerView->OnBannerAdLoadFailed.Add(this, [](const AdError& e) {
        log::Warning("Banner ad failed to load an ad with error : {}", e.message);
    });
}

void AdsManager::DestroyBannerView() {
    if (!_bannerView) return;
    log::Info("Destroying banner view.");
    _bannerView->Destroy();
    _bannerView.reset();
}

void AdsManager::LoadAd() {
    // An existing banner is reused, so repeated calls load into the same view instead of creating
    // another.
    if (!_bannerView) CreateBannerView();
    if (!_bannerView) return;
    log::Info("Loading banner ad.");
    _bannerView->LoadAd(AdRequest{});
}

void AdsManager::ShowNotice(const std::string& text) {
    if (OnNotice.Empty()) {
        log::Warning("notice with no pop-up to show it: {}", text);
        return;
    }
    OnNotice.Raise(text);
}

}  // namespace rf
