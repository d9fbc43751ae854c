// Time from the start scene to the menu's first frame, headless. The anchor loads the gameplay scene
// directly; the start-up runs are measured against it in the same process:
//   - no configuration address (the default start, offline): start-up scene, then gameplay;
//   - offline with the last good configuration and the sample bundle in the cache.
// Counters: frames from the start scene to the menu's first frame (at 60 frames per second, what a player
// waits on a device is at least frames / 60 s) and the wall time of the loads themselves.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/RuntimeBuilder.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "match/Game.h"
#include "platform/bundles/BundleCache.h"
#include "platform/bundles/BundlePlaces.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/Prefs.h"
#include "startup/AssetBundleManager.h"
#include "startup/LoadingController.h"

using namespace rf;
namespace fs = std::filesystem;

namespace {

int bundlesLoaded = 0;

// Runs one start from `scene` until the menu has had its first frame; returns the frames it took.
int StartToMenu(const std::string& scene) {
    MemoryPreferenceStore prefs;
    SetPrefs(&prefs);
    PhysicsWorld world;
    int frames = 0;
    {
        Runtime runtime;
        RuntimeOptions build;
        build.content = {RAGFIGHT_DATA_DIR};
        build.startupTypes = true;
        BuildRuntime(runtime, world, build);
        Game::startInGameplay = false;
        runtime.LoadScene(scene);
        bool menuShown = false;
        for (; frames < 10000 && !menuShown; ++frames) {
            menuShown = runtime.ActiveSceneName() == "gameplay" && Game::instance.Get() != nullptr;
            runtime.Frame(1.0f / 60.0f);
        }
        AssetBundleManager* manager = AssetBundleManager::_instance.Get();
        bundlesLoaded = manager ? static_cast<int>(manager->listLoadedAssetBundle.size()) : 0;
    }
    SetPrefs(nullptr);
    return frames;
}

struct CacheWithSample {
    fs::path folder = fs::temp_directory_path() / ("ragfight-bench-" + std::to_string(::getpid()));
    std::unique_ptr<BundleCache> cache;
    CacheWithSample() {
        cache = std::make_unique<BundleCache>(folder.string());
        std::ifstream in(std::string(RAGFIGHT_DATA_DIR) + "/bundles/sample.bundle", std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string url = "https://cdn.example.invalid/sample.bundle";
        cache->Store(url, 1, bytes.str());
        cache->SaveText(AssetBundleManager::LastGoodConfigName,
                        R"({"admob": {}, "listAssetBundle": [{"name": "sample", "type": "Scene", "version": 1,
                            "linkToAssetBundleOnServer": ")" +
                            url + "\"}]}");
        SetDownloadCache(cache.get());
    }
    ~CacheWithSample() {
        SetDownloadCache(nullptr);
        cache.reset();
        fs::remove_all(folder);
    }
};

void Run(benchmark::State& state, const std::string& scene) {
    log::SetQuiet(true);
    LoadingController::configUrl.clear();
    int frames = 0;
    for (auto _ : state) frames = StartToMenu(scene);
    state.counters["frames"] = frames;
    state.counters["device_s_at_60fps"] = frames / 60.0;
    state.counters["bundles"] = bundlesLoaded;
}

void BM_GameplayDirect(benchmark::State& state) {
    Run(state, "gameplay");
}
void BM_StartupOffline(benchmark::State& state) {
    CacheWithSample none;
    none.cache.reset();  // an empty cache of its own: no configuration kept, built-in content
    BundleCache empty((none.folder / "empty").string());
    SetDownloadCache(&empty);
    Run(state, "startup");
    SetDownloadCache(nullptr);
}
void BM_StartupOfflineCachedBundle(benchmark::State& state) {
    CacheWithSample cached;
    Run(state, "startup");
}

}  // namespace

BENCHMARK(BM_GameplayDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupOffline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupOfflineCachedBundle)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
