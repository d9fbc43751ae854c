#pragma once
// The remote configuration and the content bundles: hands the advertising identifiers on, loads the
// bundles already in the download cache, downloads the missing ones (one at a time, in list order),
// checks each download against its size and hash, and makes every loaded bundle's files reachable through
// the game's asset lookup, ahead of the built-in data. Lives for the whole run once made.
//
// A bundle that fails is skipped with an "Error: ..." line; the sequence goes on with the rest and ends
// in onFail (not onComplete) with the reasons, so a failure is never reported as success. A cached bundle
// is checked against its current entry (fileSize, sha256) before it loads and downloaded again when it
// differs; bundles set aside after a crashed start (StartGuard) are left out.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "startup/AssetBundles.h"

namespace rf {

class Bundle;
class HttpRequest;

class AssetBundleManager : public Component {
  public:
    using Callback = std::function<void()>;
    using FailCallback = std::function<void(const std::string& reasons)>;

    /// The one manager: the first in the scene, or a new one on its own object that survives scene loads.
    static AssetBundleManager* Instance();
    static Ref<AssetBundleManager> _instance;
    /// Name of the text the last good configuration is kept under in the download cache.
    static constexpr const char* LastGoodConfigName = "last-good-config.json";

    /// Skip all bundle work; assets come from the built-in data only.
    bool useLocalAssets = false;
    AssetBundles assetBundles;
    std::vector<AssetBundleInfo> listAssetBundleNeedDownload;
    std::vector<AssetBundleInfo> listAssetBundleNeedLoad;
    AssetBundleInfo downloadingAssetBundle, loadingAssetBundle;
    float currentDownloadingProgress = 0;
    int currentIndexDownloading = 0, currentIndexLoading = 0;
    bool isDownloadingAssetBundles = false;
    Callback onComplete;
    FailCallback onFail;
    std::map<std::string, std::shared_ptr<Bundle>> listLoadedAssetBundle;
    /// Bytes the bundles still to download add up to (from their fileSize).
    double totalSizeNeedToDownload = 0;
    /// Work from the cache only: nothing is downloaded (the configuration is the last good one, offline).
    bool cachedOnly = false;

    void Awake() override;
    void OnDestroy() override;
    /// While a download runs: the percentage and the fill of the download bar.
    void Update() override;

    /// Reads the configuration text, hands its advertising identifiers to the advertising manager and
    /// checks the bundles; the text becomes the last good one only once every bundle it lists is in the
    /// cache. A text that does not read ends in onFail at once (false comes back).
    bool GetBaseDataAndCheckMAster(const std::string& freLoad, Callback onComplete, FailCallback onFail);
    /// Loads cached bundles, then downloads the others; a second call starts over from clean lists.
    void CheckAndDownloadAssetBundles(Callback onComplete, FailCallback onFail);
    /// Goes on without the network: the last good configuration with cached bundles only, or, with none
    /// kept, built-in content (onComplete at once).
    void StartFromLastGood(Callback onComplete, FailCallback onFail);
    /// Keeps asking for the configuration with growing pauses while the game runs; a configuration that
    /// arrives updates the advertising identifiers and downloads missing bundles for the next start.
    void RetryInBackground(const std::string& url);
    bool IsRetryingInBackground() const { return IsRoutineRunning(backgroundRoutine); }

    /// The bytes of `pathToAsset` from the loaded bundle `assetRootName`, or from the built-in data when
    /// useLocalAssets is set.
    std::optional<std::string> GetAssetBundle(const std::string& assetRootName,
                                              const std::string& pathToAsset);
    /// Takes every loaded bundle out of the asset lookup (a bundle scene that does not load).
    void UnloadAll();

  private:
    Routine LoadRoutine(uint64_t run);
    Routine DownloadRoutine(uint64_t run);
    Routine ProgressRoutine(std::shared_ptr<HttpRequest> request, uint64_t run);
    Routine BackgroundRoutine(std::string url);
    void Register(const AssetBundleInfo& info, std::shared_ptr<Bundle> bundle);
    /// Adds a cached bundle that no longer matches its entry to the downloads, in configuration order.
    void QueueDownload(const AssetBundleInfo& info);
    /// Keeps `text` as the last good configuration when every bundle of `list` is in `inCache` (by name).
    static void KeepIfComplete(const std::string& text, const std::vector<AssetBundleInfo>& list,
                               const std::set<std::string>& inCache);
    void HandAdmobToAds(const AdmobID& id);
    void Fail(const std::string& reason);
    void End(uint64_t run);
    /// Checks a finished download; the reason when it must not be cached.
    std::string Verify(const AssetBundleInfo& info, const std::string& bytes) const;

    uint64_t run = 0;  // each check gets a new number; routines of an older check stop
    std::vector<std::string> failures;
    std::set<std::string> ready;  // names of this check's bundles in play, from the cache or just stored
    std::string pendingConfig;    // the configuration text of this check, kept once its bundles are all there
    float gameplaySeconds = 0;
    RoutineId backgroundRoutine;
};

}  // namespace rf
