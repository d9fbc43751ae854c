/*
 * Runs start-up as a chain of routines and callbacks: Awake starts GetMasterJson, which hands the
 * downloaded text to the bundle manager or calls GoOffline, and either way the manager's callbacks
 * lead to OnBundlesReady, which starts LoadScene. The completed flag lets that last step through
 * once, however many callbacks come. Waits are spread over frames, so the screen goes on updating
 * meanwhile. The bar and text setters do nothing when their scene object is missing, so the
 * sequence does not depend on a complete screen.
 */
#include "startup/LoadingController.h"

#include <algorithm>
#include <cmath>

#include "ads/AdsManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/NetTuning.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "startup/AssetBundleManager.h"
#include "startup/StartGuard.h"
#include "startup/StartupTuning.h"
#include "startup/WallClock.h"

namespace rf {

LoadingController::LoadingController() : offlineAfterSeconds(tune::startup::kOfflineAfterSeconds) {}

void LoadingController::Awake() {
    // Claimed before anything else, so that Instance() called from the steps below can return this
    // component without searching the scene.
    ClaimInstance();
    StartGuard::Begin();  // before any bundle loads: sets aside what a crashed start had loaded
    // Must be set before GetMasterJson starts, because the routine and GoOffline read this field
    // and not configUrl.
    LINK_MASTER_ASSETBUNDLE1 = configUrl;
    AssetBundleManager::Instance();  // the manager and its web pump exist before the first request
    StartRoutine(GetMasterJson());
}

void LoadingController::Start() {
    // If the bundles were ready before Start ran, OnBundlesReady has already shown the loading
    // bar, and resetting here would hide it again.
    if (!completed) {
        SetLoadingFill(0);
        ShowLoadingBar(false);
        ShowDownloadBar(false);
    }
}

void LoadingController::SetLoadingFill(float amount) {
    if (Image* fill = loadingForceground.Get()) fill->fillAmount = amount;
}

float LoadingController::LoadingFill() const {
    const Image* fill = loadingForceground.Get();
    return fill ? fill->fillAmount : 0;
}

void LoadingController::Update() {
    Image* fill = loadingForceground.Get();
    if (!fill) return;
    if (fill->fillAmount < loadingAmount)
        fill->fillAmount = std::min(
            loadingAmount, fill->fillAmount + Time::Get().deltaTime * tune::startup::kLoadingFillSpeed);
    else if (fill->fillAmount > loadingAmount)
        fill->fillAmount = loadingAmount;
}

Routine LoadingController::GetMasterJson() {
    AssetBundleManager* manager = AssetBundleManager::Instance();
    std::string url = LINK_MASTER_ASSETBUNDLE1;
    if (url.empty()) {
        log::Info("no remote configuration address is set");
        // The empty reason makes GoOffline skip its warning, since the line above has already been
        // logged.
        GoOffline("");
        co_return;
    }
    // The network runs on the wall clock, whatever the game's clocks do (a headless run races ahead).
    const double start = WallSeconds();
    // One time budget covers all attempts and pauses together, because start is taken once before
    // the loop. The result is zero or negative once the budget is spent.
    auto timeLeft = [&] { return offlineAfterSeconds - (WallSeconds() - start); };
    float pause = tune::startup::kFirstRetryPause;
    while (true) {
        std::shared_ptr<HttpRequest> request = Http().Get(url, net_tuning::MaxConfigBytes);
        while (!request->IsDone() && timeLeft() > 0) co_await NextFrame{};
        // Tests the request and not the clock, so an answer that arrives just as the time runs out
        // is still used.
        if (!request->IsDone()) {
            Http().Cancel(request);
            GoOffline("the configuration did not arrive in time");
            co_return;
        }
        if (request->Succeeded()) {
            // Looked up again because frames have passed since the first lookup, and a plain
            // pointer does not notice that its object is gone.
            manager = AssetBundleManager::Instance();
            manager->cachedOnly = false;
            // The callbacks test this reference before using it, so that a late one does not call
            // into a destroyed controller.
            Ref<LoadingController> self(this);
            bool read = manager->GetBaseDataAndCheckMAster(
                request->Body(),
                [self] {
                    if (self) self->OnBundlesReady();
                },
                [self](const std::string& reasons) {
                    if (self) self->OnBundlesFailed(reasons);
                });
            // A configuration that does not read will not read on a quick retry either.
            if (!read) GoOffline("the configuration was refused");
            co_return;
        }
        log::Warning("configuration request failed: {}", request->Error());
        // A pause that would use up the rest of the budget is not begun: with 3 seconds left and a
        // pause of 4, the start goes offline now instead of idling first.
        if (timeLeft() <= pause) {
            GoOffline("the configuration cannot be reached");
            co_return;
        }
        const double resume = WallSeconds() + pause;
        co_await WaitUntil{[resume] { return WallSeconds() >= resume; }};
        // Each failure doubles the wait, so a first pause of 1 second would be followed by 2 and
        // then 4.
        pause *= 2;
    }
}

// Also reached when a configuration arrived but was refused, so the background retry covers that
// case too. The flag is set first, so WentOffline() is already true if a callback comes while
// StartFromLastGood is still running.
void LoadingController::GoOffline(const std::string& why) {
    wentOffline = true;
    if (!why.empty()) log::Warning("{}; starting without it, and trying again in the background", why);
    AssetBundleManager* manager = AssetBundleManager::Instance();
    Ref<LoadingController> self(this);
    manager->StartFromLastGood(
        [self] {
            if (self) self->OnBundlesReady();
        },
        [self](const std::string& reasons) {
            if (self) self->OnBundlesFailed(reasons);
        });
    manager->RetryInBackground(LINK_MASTER_ASSETBUNDLE1);
}

// A failure is logged and then takes the same path as success, so missing bundles do not hold up
// the scene load.
void LoadingController::OnBundlesFailed(const std::string& reasons) {
    log::Error("start-up goes on without: {}", reasons);
    OnBundlesReady();
}

void LoadingController::OnBundlesReady() {
    if (completed) return;
    completed = true;
    ShowLoadingBar(true);
    ShowDownloadBar(false);
    loadingAmount += tune::startup::kLoadingStep;
    StartRoutine(LoadScene(GameplayScene));
    if (AdsManager* ads = AdsManager::Instance.Get()) ads->LoadAdsWhenLoadID();
}

Routine LoadingController::LoadScene(std::string sceneName) {
    Runtime& runtime = Runtime::Current();
    // The second pass runs only after UnloadAll has removed the bundles, so the same scene name
    // can then find the built-in scene. With no bundle loaded a repeat would change nothing, and
    // the loop ends after the first failure.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::shared_ptr<SceneLoad> load = runtime.LoadSceneAsync(sceneName);
        load->allowSceneActivation = false;
        while (!load->isDone) {
            // Scales progress so that the hold point counts as a full bar: if that point were 0.9,
            // a progress of 0.45 would show as 0.5.
            float x = std::clamp(load->progress / tune::startup::kHeldLoadProgress, 0.0f, 1.0f);
            SetLoadingFill(x);
            // Loads held back stop just short of the hold point in some platforms' arithmetic.
            if (x >= 1.0f - tune::startup::kActivationTolerance) load->allowSceneActivation = true;
            co_await NextFrame{};
        }
        if (!load->failed) co_return;
        // A bundle's scene that does not load: the built-in one instead.
        AssetBundleManager* manager = AssetBundleManager::Instance();
        if (attempt > 0 || manager->listLoadedAssetBundle.empty()) break;
        // The load has said why in its own error line.
        log::Warning("scene '{}' from the bundles did not load; loading the built-in one", sceneName);
        manager->UnloadAll();
    }
    log::Error("scene '{}' could not be loaded", sceneName);
}

void LoadingController::ShowDownloadBar(bool show) {
    if (GameObject* bar = downloadingAssetBar.Get()) bar->SetActive(show);
}

void LoadingController::ShowLoadingBar(bool show) {
    if (GameObject* bar = loadingBar.Get()) bar->SetActive(show);
}

void LoadingController::SetDownloadTitle(const std::string& text) {
    Text* title = downloadingAssetTitle.Get();
    if (!title) return;
    title->text = text;
    title->gameObject().SetActive(!text.empty());
}

void LoadingController::SetDownloadStatus(const std::string& text) {
    if (Text* status = downloadingProgress.Get()) status->text = text;
}

void LoadingController::SetDownloadFill(float amount) {
    if (Image* fill = downloadingAssetForceground.Get()) fill->fillAmount = amount;
}

}  // namespace rf
