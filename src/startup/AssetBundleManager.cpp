/*
 * Takes a configuration text through to loaded bundles: the text is parsed, its entries are sorted
 * into a load list and a download list, and coroutines work through first one and then the other,
 * a frame or more at a time. Both paths hand opened bundles to Register and finish in End, which
 * reports to the stored callbacks. The run number ties this together: a new check raises it, and
 * each coroutine of the check compares its own copy after waiting, before it touches the shared
 * lists and indexes again. A separate background routine retries the configuration and fills only
 * the cache, without changing what is loaded.
 */
#include "startup/AssetBundleManager.h"

#include <cmath>

#include "ads/AdsManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "platform/bundles/Bundle.h"
#include "platform/bundles/BundleCache.h"
#include "platform/bundles/BundlePlaces.h"
#include "platform/bundles/Sha256.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpPump.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/NetTuning.h"
#include "startup/LoadingController.h"
#include "startup/RemoteConfig.h"
#include "startup/StartGuard.h"
#include "startup/StartupTuning.h"
#include "startup/WallClock.h"

namespace rf {

Ref<AssetBundleManager> AssetBundleManager::_instance;

// Tries the remembered manager, then one already in the scene, and creates one only when both are
// lacking. Callers can therefore ask before the scene's own copy has recorded itself.
AssetBundleManager* AssetBundleManager::Instance() {
    if (_instance) return _instance.Get();
    if (auto* found = CurrentScene().FindObjectOfType<AssetBundleManager>(true)) {
        _instance = found;
        return found;
    }
    GameObject* object = CurrentScene().CreateObject("AssetBundleManager");
    auto* made = object->AddComponent<AssetBundleManager>();
    _instance = made;
    return made;
}

void AssetBundleManager::Awake() {
    // The comparison with this lets through a manager that Instance() recorded before its Awake
    // ran.
    if (_instance && _instance.Get() != this) {
        // A later copy (the start-up scene again): the first one keeps the bundles.
        Destroy(&gameObject());
        return;
    }
    _instance = this;
    DontDestroyOnLoad(&gameObject());
    // Answers to the web requests arrive from this pump, which lives and survives with the manager.
    if (!GetComponent<HttpPump>()) gameObject().AddComponent<HttpPump>();
}

void AssetBundleManager::OnDestroy() {
    // Only the recorded manager clears the reference. A duplicate destroyed by Awake also comes
    // through here and must not wipe out the one that stays.
    if (_instance.Get() == this) _instance.Reset();
}

void AssetBundleManager::Update() {
    // The start got through once gameplay has run its first seconds; unscaled, so a paused menu counts.
    if (StartGuard::Running() && Runtime::Current().ActiveSceneName() == LoadingController::GameplayScene) {
        // The sum is not reset when the scene changes, so seconds from separate visits to gameplay
        // add up.
        gameplaySeconds += Time::Get().unscaledDeltaTime;
        if (gameplaySeconds >= tune::startup::kStartThroughAfterSeconds) StartGuard::Finish();
    }
    if (!isDownloadingAssetBundles) return;
    if (LoadingController* ui = LoadingController::Existing()) {
        // An exact half goes to the even number: a progress of 0.125 is 12.5 and shows "12 %",
        // while 0.375 is 37.5 and shows "38 %".
        ui->SetDownloadStatus(std::to_string(RoundHalfEven(currentDownloadingProgress * 100)) + " %");
        ui->SetDownloadFill(currentDownloadingProgress);
    }
}

void AssetBundleManager::HandAdmobToAds(const AdmobID& id) {
    AdsManager* ads = AdsManager::Instance.Get();
    // Without an advertising manager the identifiers are not handed over, but the caller still
    // goes on to the bundles.
    if (!ads) {
        log::Warning("configuration read, but no advertising manager is there to take its identifiers");
        return;
    }
    ads->admobID.appId = id.appId;
    ads->admobID.openApp = id.openApp;
    ads->admobID.banner = id.banner;
    ads->admobID.interstitial = id.interstitial;
    ads->admobID.rewarded = id.rewarded;
}

// A refused text leaves the earlier assetBundles untouched and calls fail before returning. True
// means only that the bundle check was started: its result comes through the callbacks, and
// complete may already have run when there was nothing to load or download.
bool AssetBundleManager::GetBaseDataAndCheckMAster(const std::string& freLoad, Callback complete,
                                                   FailCallback fail) {
    RemoteConfigResult parsed = ParseRemoteConfig(freLoad);
    if (!parsed.config) {
        log::Error("configuration refused: {}", parsed.error);
        if (fail) fail("configuration refused: " + parsed.error);
        return false;
    }
    assetBundles = std::move(*parsed.config);
    // The text itself holds the advertising identifiers, so the log gets a summary with them shortened.
    log::Info("configuration: {} bundles; ad units banner {}, interstitial {}, rewarded {}",
              assetBundles.listAssetBundle.size(), AdmobID::Shorten(assetBundles.admob.banner),
              AdmobID::Shorten(assetBundles.admob.interstitial),
              AdmobID::Shorten(assetBundles.admob.rewarded));
    HandAdmobToAds(assetBundles.admob);
    // Kept as the last good one only once all its bundles are in the cache (see End).
    pendingConfig = cachedOnly ? std::string() : freLoad;
    CheckAndDownloadAssetBundles(std::move(complete), std::move(fail));
    return true;
}

void AssetBundleManager::StartFromLastGood(Callback complete, FailCallback fail) {
    std::optional<std::string> kept = DownloadCache().LoadText(LastGoodConfigName);
    if (!kept) {
        log::Info("no configuration kept from an earlier start; going on with the built-in content");
        if (complete) complete();
        return;
    }
    log::Info("going on with the last good configuration and the bundles in the cache");
    // Set before the check starts, because it decides two things there: entries missing from the
    // cache are logged instead of downloaded, and pendingConfig stays empty, as this text is the
    // kept one already.
    cachedOnly = true;
    GetBaseDataAndCheckMAster(*kept, std::move(complete), std::move(fail));
}

// Resets all state of the previous check, then sorts each entry into at most one of the two lists.
// The callbacks are stored because End usually runs frames later; those of a check still under way
// are replaced and not called.
void AssetBundleManager::CheckAndDownloadAssetBundles(Callback complete, FailCallback fail) {
    LoadingController* ui = LoadingController::Existing();
    ++run;  // routines of an earlier check end at their next step
    failures.clear();
    ready.clear();
    listAssetBundleNeedLoad.clear();
    listAssetBundleNeedDownload.clear();
    totalSizeNeedToDownload = 0;
    isDownloadingAssetBundles = false;
    currentIndexLoading = currentIndexDownloading = 0;
    // Local assets need no routine, so the caller's callback runs directly and the stored ones are
    // not used.
    if (useLocalAssets) {
        if (ui) {
            ui->ShowDownloadBar(false);
            ui->ShowLoadingBar(true);
            ui->SetDownloadTitle("");
        }
        if (complete) complete();
        return;
    }
    if (ui) {
        ui->ShowDownloadBar(true);
        ui->ShowLoadingBar(false);
        ui->SetDownloadTitle("");
    }
    // Bundles of the previous check go first, so one that the new configuration no longer lists
    // does not stay in the asset lookup.
    UnloadAll();
    onComplete = std::move(complete);
    onFail = std::move(fail);

    BundleCache& cache = DownloadCache();
    for (const AssetBundleInfo& info : assetBundles.listAssetBundle) {
        if (info.Skipped()) continue;
        if (cache.IsSetAside(info.linkToAssetBundleOnServer, info.version)) {
            // The warning is for bundles set aside by an earlier start. Either way the entry is
            // left out without counting as a failure, so the check can still end in onComplete.
            if (!StartGuard::SetAsideByThisStart(info))
                log::Warning("bundle '{}' version {} stays set aside since a start crashed with it; a new version "
                             "replaces it",
                             info.name, info.version);
            continue;
        }
        if (cache.IsCached(info.linkToAssetBundleOnServer, info.version)) {
            listAssetBundleNeedLoad.push_back(info);
        } else if (cachedOnly) {
            log::Info("bundle '{}' is not in the cache; it downloads once the configuration can be fetched",
                      info.name);
        } else {
            // An entry without a fileSize adds 0, so the total is a lower bound when sizes are
            // missing.
            totalSizeNeedToDownload += info.fileSize;
            listAssetBundleNeedDownload.push_back(info);
        }
    }
    // Only one branch starts: LoadRoutine goes on to the downloads by itself when it is through.
    // With both lists empty End is called right here, so the callback runs before this method
    // returns.
    if (!listAssetBundleNeedLoad.empty()) {
        StartRoutine(LoadRoutine(run));
    } else if (!listAssetBundleNeedDownload.empty()) {
        StartRoutine(DownloadRoutine(run));
    } else {
        End(run);
    }
}

// Reads, verifies and opens each cached bundle. An entry that fails is noted and passed over, and
// one that no longer matches moves to the download list, which is why that list is looked at again
// after the loop.
Routine AssetBundleManager::LoadRoutine(uint64_t myRun) {
    BundleCache& cache = DownloadCache();
    for (currentIndexLoading = 0; currentIndexLoading < static_cast<int>(listAssetBundleNeedLoad.size());
         ++currentIndexLoading) {
        loadingAssetBundle = listAssetBundleNeedLoad[currentIndexLoading];
        isDownloadingAssetBundles = false;
        if (LoadingController* ui = LoadingController::Existing())
            ui->SetDownloadStatus("CheckingAssetBundles");
        // One bundle per frame, so the screen shows the check going on.
        co_await NextFrame{};
        // The loop index and loadingAssetBundle are members that a newer check also uses, so an
        // outdated routine has to leave here before it reads or advances them.
        if (myRun != run) co_return;
        const AssetBundleInfo& info = loadingAssetBundle;
        std::optional<std::string> bytes = cache.Read(info.linkToAssetBundleOnServer, info.version);
        if (!bytes) {
            log::Error("Error");
            Fail("cached bundle '" + info.name + "' cannot be read");
            continue;
        }
        // The entry may have changed for the same address and version: the cached copy must still match.
        if (std::string mismatch = Verify(info, *bytes); !mismatch.empty()) {
            // Working from the cache alone there is nothing to replace the copy with, so the
            // mismatch becomes a failure; otherwise the entry is queued and fetched after this
            // loop.
            if (cachedOnly) {
                log::Error("Error: cached bundle '{}' no longer matches its entry ({}); not loaded", info.name,
                           mismatch);
                Fail("cached bundle '" + info.name + "': " + mismatch);
                continue;
            }
            log::Warning("cached bundle '{}' version {} does not match its entry ({}); downloading it again",
                         info.name, info.version, mismatch);
            QueueDownload(info);
            continue;
        }
        BundleOpen opened = cache.Open(info.linkToAssetBundleOnServer, info.version, *bytes);
        if (!opened.bundle) {
            log::Error("Error");
            Fail("cached bundle '" + loadingAssetBundle.name + "': " + opened.error);
            continue;
        }
        Register(loadingAssetBundle, std::move(opened.bundle));
    }
    if (listAssetBundleNeedDownload.empty()) {
        End(myRun);
        co_return;
    }
    currentIndexDownloading = 0;
    StartRoutine(DownloadRoutine(myRun));
}

// Fetches one bundle at a time: wait for the answer, verify it, store it, register it. The order
// matters, since only bytes that passed Verify may enter the cache. A failure at any step is noted
// and the loop goes on with the next entry.
Routine AssetBundleManager::DownloadRoutine(uint64_t myRun) {
    BundleCache& cache = DownloadCache();
    int count = static_cast<int>(listAssetBundleNeedDownload.size());
    for (currentIndexDownloading = 0; currentIndexDownloading < count; ++currentIndexDownloading) {
        downloadingAssetBundle = listAssetBundleNeedDownload[currentIndexDownloading];
        // A local copy, because a newer check may overwrite the member while this routine waits.
        AssetBundleInfo info = downloadingAssetBundle;
        currentDownloadingProgress = 0;
        if (LoadingController* ui = LoadingController::Existing())
            ui->SetDownloadTitle("Downloading... (" + std::to_string(currentIndexDownloading + 1) + "/" +
                                 std::to_string(count) + ")");
        isDownloadingAssetBundles = true;
        log::Info("Start Download Bundle: {} - {}", info.linkToAssetBundleOnServer, info.version);
        // The announced size is also the cap: a longer answer is cut off and refused.
        size_t cap = net_tuning::MaxBundleBytes;
        // Rounding up keeps the cap in step with Verify: for a fileSize of 1000.4 the cap is 1001,
        // and 1001 bytes differ by 0.6, which Verify accepts. A size of 0 leaves the general limit
        // in force.
        if (info.fileSize > 0) cap = std::min(cap, static_cast<size_t>(std::ceil(info.fileSize)));
        std::shared_ptr<HttpRequest> request = Http().Get(info.linkToAssetBundleOnServer, cap);
        // Runs beside this loop and samples the progress at its own interval; it stops by itself
        // once the request is done or the run has changed.
        StartRoutine(ProgressRoutine(request, myRun));
        while (!request->IsDone()) {
            co_await NextFrame{};
            if (myRun != run) {
                // The newer check makes its own requests, so the transfer of the outdated one is
                // called off instead of being left to run.
                Http().Cancel(request);
                co_return;
            }
        }
        if (!request->Succeeded()) {
            log::Error("Error: {}", request->Error());
            Fail("bundle '" + info.name + "': " + request->Error());
            continue;
        }
        std::string bytes = request->TakeBody();
        std::string refused = Verify(info, bytes);
        if (!refused.empty()) {
            log::Error("Error: {}", refused);
            Fail("bundle '" + info.name + "': " + refused);
            continue;
        }
        // Store also returns the opened bundle, so it can be registered without reading it back
        // from the cache.
        BundleOpen stored = cache.Store(info.linkToAssetBundleOnServer, info.version, bytes);
        if (!stored.bundle) {
            log::Error("Error: {}", stored.error);
            Fail("bundle '" + info.name + "': " + stored.error);
            continue;
        }
        log::Info("Done");
        // The progress routine samples only at intervals and may miss the end, so the bar is set
        // to full here.
        currentDownloadingProgress = 1;
        if (info.IsScene()) {
            log::Info("Downloaded Scene: {}-{}-{}", info.name, info.linkToAssetBundleOnServer, info.version);
            co_await WaitSeconds{tune::startup::kSceneBundlePause};
            // A check started during the pause has already unloaded the bundles, and registering
            // this one now would mix it into the new set. Nothing is lost, as the file is in the
            // cache by then.
            if (myRun != run) co_return;
        }
        Register(info, std::move(stored.bundle));
    }
    isDownloadingAssetBundles = false;
    End(myRun);
}

// The request is held by value, so it stays alive while this routine sleeps, even if the download
// routine has moved on. The test of the run keeps an outdated download from writing over the
// progress of a newer one.
Routine AssetBundleManager::ProgressRoutine(std::shared_ptr<HttpRequest> request, uint64_t myRun) {
    log::Info("ShowProgress www: {}", request->Url());
    while (!request->IsDone() && myRun == run) {
        currentDownloadingProgress = request->Progress();
        co_await WaitSeconds{tune::startup::kProgressInterval};
    }
}

// Returns an empty text for a match, else the reason. Each test applies only when the entry gives
// its value, and the size is compared first because it needs no hashing.
std::string AssetBundleManager::Verify(const AssetBundleInfo& info, const std::string& bytes) const {
    // Less than one byte of difference is let through for fractional sizes: with 1000 configured,
    // 999 bytes are refused.
    if (info.fileSize > 0 && std::fabs(static_cast<double>(bytes.size()) - info.fileSize) >= 1.0)
        return "size " + std::to_string(bytes.size()) + " bytes differs from the configured fileSize " +
               std::to_string(static_cast<long long>(info.fileSize));
    // This compares text, so both digests must use the same letter case.
    if (!info.sha256.empty() && Sha256Hex(bytes) != info.sha256)
        return "sha256 does not match the configuration";
    return {};
}

// Inserts before the first queued entry that comes later in the configuration. With A, B, C, D
// configured and B, D queued, C goes in front of D; if nothing comes later it is appended.
// Positions are found by name, which relies on names being unique.
void AssetBundleManager::QueueDownload(const AssetBundleInfo& info) {
    // Downloads keep the configuration's order, whichever way an entry got onto the list.
    auto position = [this](const AssetBundleInfo& e) {
        const auto& all = assetBundles.listAssetBundle;
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].name == e.name) return i;
        return all.size();
    };
    auto at = std::find_if(listAssetBundleNeedDownload.begin(), listAssetBundleNeedDownload.end(),
                           [&](const AssetBundleInfo& e) { return position(e) > position(info); });
    listAssetBundleNeedDownload.insert(at, info);
    totalSizeNeedToDownload += info.fileSize;
}

void AssetBundleManager::Register(const AssetBundleInfo& info, std::shared_ptr<Bundle> bundle) {
    Assets& assets = Runtime::Current().assets();
    // A bundle of the same name is taken out of the lookup while the map still holds it, since its
    // pointer is what identifies the source.
    if (auto old = listLoadedAssetBundle.find(info.name); old != listLoadedAssetBundle.end())
        assets.RemoveSource(old->second.get());
    // The source is added before the pointer is moved into the map below; the other way round an
    // empty pointer would be added. Clearing the cache makes later lookups consider the new
    // bundle.
    assets.AddSource(bundle);
    assets.ClearCache();
    listLoadedAssetBundle[info.name] = std::move(bundle);
    ready.insert(info.name);
    StartGuard::Loaded(info);
    log::Info("bundle '{}' version {} loaded", info.name, info.version);
}

// The sources are removed first and the map emptied last, because the pointers to remove come from
// the map.
void AssetBundleManager::UnloadAll() {
    if (listLoadedAssetBundle.empty()) return;
    Assets& assets = Runtime::Current().assets();
    for (auto& [name, bundle] : listLoadedAssetBundle) assets.RemoveSource(bundle.get());
    assets.ClearCache();
    listLoadedAssetBundle.clear();
}

// Only records the reason. The calling routine carries on, and a single entry here is enough to
// make End choose onFail.
void AssetBundleManager::Fail(const std::string& reason) {
    failures.push_back(reason);
}

// Static and fed entirely by its arguments, so the running check and the background routine can
// both use it with their own list and set of names.
void AssetBundleManager::KeepIfComplete(const std::string& text, const std::vector<AssetBundleInfo>& list,
                                        const std::set<std::string>& inCache) {
    // The text is empty when the check worked from the kept configuration, so there is nothing new
    // to save.
    if (text.empty()) return;
    std::string missing;
    BundleCache& cache = DownloadCache();
    for (const AssetBundleInfo& info : list)
        if (!info.Skipped() && !inCache.count(info.name) &&
            !cache.IsSetAside(info.linkToAssetBundleOnServer, info.version))  // was cached, and stays out
            missing += (missing.empty() ? "'" : ", '") + info.name + "'";
    // One missing bundle is enough to keep the old text: replacing it would leave an offline start
    // with a configuration the cache cannot fill. The names are listed as 'a', 'b'.
    if (!missing.empty()) {
        log::Warning("the new configuration is not kept for offline starts while its bundles {} are not in the "
                     "cache; the last good one stays",
                     missing);
        return;
    }
    if (!DownloadCache().SaveText(LastGoodConfigName, text))
        log::Warning("the configuration could not be kept for offline starts");
}

void AssetBundleManager::End(uint64_t myRun) {
    // An outdated routine must neither save its configuration nor call callbacks that now belong
    // to a newer check.
    if (myRun != run) return;
    isDownloadingAssetBundles = false;
    // Saved before the callbacks, so the configuration is already kept when the caller goes on.
    // Failures do not prevent this by themselves; what counts is whether the bundles are in the
    // ready set.
    KeepIfComplete(pendingConfig, assetBundles.listAssetBundle, ready);
    pendingConfig.clear();
    if (failures.empty()) {
        if (onComplete) onComplete();
        return;
    }
    std::string reasons;
    for (auto& f : failures) reasons += (reasons.empty() ? "" : "; ") + f;
    if (onFail) onFail(reasons);
}

// The local mode skips sources that are bundles and returns the first hit among the others.
// Otherwise only the named bundle is asked, with no fallback to the built-in data: an unknown name
// gives nullopt.
std::optional<std::string> AssetBundleManager::GetAssetBundle(const std::string& assetRootName,
                                                              const std::string& pathToAsset) {
    log::Warning("{}", pathToAsset);
    if (useLocalAssets) {
        for (auto& source : Runtime::Current().assets().Sources()) {
            if (dynamic_cast<Bundle*>(source.get())) continue;
            if (auto bytes = source->Read(pathToAsset)) return bytes;
        }
        return std::nullopt;
    }
    auto it = listLoadedAssetBundle.find(assetRootName);
    if (it == listLoadedAssetBundle.end()) return std::nullopt;
    return it->second->Read(pathToAsset);
}

void AssetBundleManager::RetryInBackground(const std::string& url) {
    // One retry routine at a time; a further call while it runs is ignored, even with another
    // address.
    if (url.empty() || IsRoutineRunning(backgroundRoutine)) return;
    backgroundRoutine = StartRoutine(BackgroundRoutine(url));
}

// Does not look at the run number, so a new bundle check does not stop it. The address is taken by
// value because the routine outlives the call that started it.
Routine AssetBundleManager::BackgroundRoutine(std::string url) {
    float pause = tune::startup::kBackgroundFirstPause;
    for (int attempt = 1; attempt <= tune::startup::kBackgroundMaxAttempts; ++attempt) {
        // Waits on wall-clock time instead of game time, so a changed time scale does not stretch
        // the pause.
        const double resume = WallSeconds() + pause;
        co_await WaitUntil{[resume] { return WallSeconds() >= resume; }};
        // Doubled before the request, so the message below names the coming pause. If the first
        // pause were 10 s and the limit 60 s, the waits would be 10, 20, 40, 60 and 60 s.
        pause = std::min(pause * 2, tune::startup::kBackgroundMaxPause);
        std::shared_ptr<HttpRequest> request = Http().Get(url, net_tuning::MaxConfigBytes);
        while (!request->IsDone()) co_await NextFrame{};
        if (!request->Succeeded()) {
            log::Info("configuration still not reachable ({}); next try in {:.0f} s", request->Error(),
                      pause);
            continue;
        }
        RemoteConfigResult parsed = ParseRemoteConfig(request->Body());
        // A text that does not parse uses up an attempt like a failed request, and the loop waits
        // before asking again.
        if (!parsed.config) {
            log::Error("configuration refused: {}", parsed.error);
            continue;
        }
        log::Info("configuration reached in the background; new bundles download for the next start");
        const std::string text = request->Body();
        // Identifiers take effect in the running game, and they are handed over before the manager
        // is told to load. The bundle list stays in the local result, so assetBundles does not
        // change under the game.
        HandAdmobToAds(parsed.config->admob);
        if (AdsManager* ads = AdsManager::Instance.Get()) ads->LoadAdsWhenLoadID();
        // Quietly fetch what the cache lacks; the running game keeps what it started with.
        BundleCache& cache = DownloadCache();
        std::set<std::string> inCache;
        for (const AssetBundleInfo& info : parsed.config->listAssetBundle) {
            if (info.Skipped() || cache.IsSetAside(info.linkToAssetBundleOnServer, info.version)) continue;
            // A copy that is missing or unreadable falls through to the download, as does one that
            // fails Verify.
            if (std::optional<std::string> cached = cache.Read(info.linkToAssetBundleOnServer, info.version)) {
                std::string mismatch = Verify(info, *cached);
                if (mismatch.empty()) {
                    inCache.insert(info.name);
                    continue;
                }
                log::Warning("cached bundle '{}' version {} does not match its entry ({}); downloading it again",
                             info.name, info.version, mismatch);
            }
            size_t cap = net_tuning::MaxBundleBytes;
            if (info.fileSize > 0) cap = std::min(cap, static_cast<size_t>(std::ceil(info.fileSize)));
            std::shared_ptr<HttpRequest> download = Http().Get(info.linkToAssetBundleOnServer, cap);
            while (!download->IsDone()) co_await NextFrame{};
            std::string refused = download->Succeeded() ? Verify(info, download->Body()) : download->Error();
            if (refused.empty()) {
                // Storing opens the bundle as well, but here that only shows whether it worked:
                // the bundle is not registered, so the running game does not see it.
                BundleOpen stored =
                    cache.Store(info.linkToAssetBundleOnServer, info.version, download->Body());
                refused = stored.bundle ? "" : stored.error;
            }
            // A failure is only logged, without touching the failures list or onFail. The name
            // stays out of inCache, which makes KeepIfComplete hold on to the earlier
            // configuration.
            if (refused.empty()) {
                inCache.insert(info.name);
                log::Info("bundle '{}' is ready for the next start", info.name);
            } else {
                log::Error("Error: bundle '{}': {}", info.name, refused);
            }
        }
        KeepIfComplete(text, parsed.config->listAssetBundle, inCache);
        // One configuration that parses ends the retries, even if some of its bundles could not be
        // fetched.
        co_return;
    }
    log::Warning("configuration not reached after {} tries; trying again at the next start",
                 tune::startup::kBackgroundMaxAttempts);
}

}  // namespace rf
