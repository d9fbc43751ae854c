// The remote start-up against a real server on loopback: cached bundles load first, missing ones download
// one by one, every bad download is refused and kept out of the cache, and the game always reaches gameplay.
#include <gtest/gtest.h>

#include <fstream>

#include "match/Map.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "startup/StartupFixture.h"

namespace rf::test {
namespace {

// What the start-up screen shows, one entry per change: "load:a" while cached bundle a loads,
// "download:b Downloading... (1/1)" while b downloads.
class Watcher {
  public:
    // Meant to run once per frame. Frames in which the manager or the loading screen does not
    // exist record nothing, so polling may begin before start-up has built either of them.
    void Look() {
        AssetBundleManager* m = AssetBundleManager::_instance.Get();
        LoadingController* ui = LoadingController::Existing();
        if (!m || !ui) return;
        std::string now;
        const Text* title = ui->downloadingAssetTitle.Get();
        const Text* status = ui->downloadingProgress.Get();
        // The download flag is tested first, so a running download wins over the status text. The
        // second branch needs that exact status text and a screen that has not completed; any
        // other state leaves `now` empty and is not recorded.
        if (m->isDownloadingAssetBundles)
            now = "download:" + m->downloadingAssetBundle.name + " " + (title ? title->text : "");
        else if (status && status->text == "CheckingAssetBundles" && !ui->Completed())
            now = "load:" + m->loadingAssetBundle.name;
        // Latches: one frame with the title visible is enough and nothing here resets it, so each
        // start-up that is checked needs its own Watcher.
        if (title && title->gameObject().activeSelf()) titleShown = true;
        // Comparing with the last entry folds a state lasting many frames into one entry. A state
        // that returns after a different one is recorded again.
        if (!now.empty() && (seen.empty() || seen.back() != now)) seen.push_back(now);
    }
    std::vector<std::string> seen;
    bool titleShown = false;
};

// Tests here share one order: fill the cache or the server, publish a config that lists the
// bundles, call StartRemote, then run frames until gameplay. Cache entries are addressed by full
// URL and version, so a stored copy counts only if the config names the same pair.
class BundleSequence : public StartupTest {
  protected:
    bool RunWatching(Watcher& w, int maxFrames = 3000) {
        return RunUntil(
            [&] {
                // Looks before testing for gameplay, so the frame that ends the run is sampled as
                // well.
                w.Look();
                return InGameplay();
            },
            maxFrames);
    }
};

TEST_F(BundleSequence, CachedBundlesLoadFirstThenTheMissingOneDownloadsThenGameplay) {
    ASSERT_TRUE(cache.Store(content.Url("/a.bundle"), 1, BundleBytes("a")).bundle);
    ASSERT_TRUE(cache.Store(content.Url("/c.bundle"), 1, BundleBytes("c")).bundle);
    // Only b is put on the server. a and c exist in the cache alone, so they can reach gameplay by
    // no other route.
    content.Set("/b.bundle", BundleBytes("b"));
    content.Set("/config.json", Config({{"a", "/a.bundle"}, {"b", "/b.bundle"}, {"c", "/c.bundle"}}));
    StartRemote("/config.json");
    Watcher w;
    ASSERT_TRUE(RunWatching(w));
    // The config lists a, b, c, yet c comes before b: cached bundles are loaded in a pass of their
    // own ahead of the downloads. The counter reads 1/1 because it covers the missing bundles, not
    // all three.
    EXPECT_EQ(w.seen, (std::vector<std::string>{"load:a", "load:c", "download:b Downloading... (1/1)"}));
    EXPECT_EQ(content.Hits("/a.bundle") + content.Hits("/c.bundle"), 0)
        << "cached bundles never hit the network";
    EXPECT_EQ(content.Hits("/b.bundle"), 1);
    EXPECT_TRUE(cache.IsCached(content.Url("/b.bundle"), 1));
    for (const char* file : {"from/a.json", "from/b.json", "from/c.json"})
        EXPECT_TRUE(runtime.assets().Exists(file)) << file << " should be reachable in gameplay";
    ASSERT_TRUE(AdsManager::Instance);
    EXPECT_EQ(AdsManager::Instance->admobID.interstitial, "inter-remote-123456");
    EXPECT_EQ(AdsManager::Instance->admobID.appId, "ca-app-pub-1111~2222");
}

TEST_F(BundleSequence, AllCachedShowsNoDownloadTitleAndNoneCachedCountsOneToN) {
    ASSERT_TRUE(cache.Store(content.Url("/a.bundle"), 1, BundleBytes("a")).bundle);
    content.Set("/cached.json", Config({{"a", "/a.bundle"}}));
    StartRemote("/cached.json");
    Watcher allCached;
    ASSERT_TRUE(RunWatching(allCached));
    EXPECT_FALSE(allCached.titleShown);
    EXPECT_EQ(allCached.seen, std::vector<std::string>{"load:a"});

    // None of these three was stored in the cache, so all of them are downloaded and the counter's
    // total is 3.
    for (const char* n : {"x", "y", "z"}) content.Set(std::string("/") + n + ".bundle", BundleBytes(n));
    content.Set("/fresh.json", Config({{"x", "/x.bundle"}, {"y", "/y.bundle"}, {"z", "/z.bundle"}}));
    StartRemote("/fresh.json");
    Watcher noneCached;
    ASSERT_TRUE(RunWatching(noneCached));
    EXPECT_EQ(noneCached.seen,
              (std::vector<std::string>{"download:x Downloading... (1/3)", "download:y Downloading... (2/3)",
                                        "download:z Downloading... (3/3)"}));
    // The screen entries above give the order as shown; this checks that the last request the
    // server received agrees with it.
    EXPECT_EQ(content.Order().back(), "/z.bundle") << "downloads run strictly in list order";
}

// Both copies share one URL, so the version alone decides. The cached version 1 does not satisfy a
// config asking for 2, which costs one request, and afterwards version 1 is no longer found.
TEST_F(BundleSequence, AVersionBumpDownloadsAgainAndReplacesTheOldCopy) {
    ASSERT_TRUE(cache.Store(content.Url("/a.bundle"), 1, BundleBytes("a", 1)).bundle);
    content.Set("/a.bundle", BundleBytes("a", 2));
    content.Set("/config.json", Config({{"a", "/a.bundle", 2}}));
    StartRemote("/config.json");
    ASSERT_TRUE(RunUntil([&] { return InGameplay(); }));
    EXPECT_EQ(content.Hits("/a.bundle"), 1);
    EXPECT_TRUE(cache.IsCached(content.Url("/a.bundle"), 2));
    EXPECT_FALSE(cache.IsCached(content.Url("/a.bundle"), 1));
    EXPECT_EQ(Manager().listLoadedAssetBundle.at("a")->Version(), 2);
}

TEST_F(BundleSequence, IosEntriesAreNeitherLoadedNorDownloadedNorCounted) {
    std::string b = BundleBytes("b");
    content.Set("/b.bundle", b);
    content.Set("/ios.bundle", BundleBytes("ios"));
    ASSERT_TRUE(cache.Store(content.Url("/ios-cached.bundle"), 1, BundleBytes("ic")).bundle);
    // ic is cached at the listed version, so only its platform keeps it from being loaded. If ios
    // were counted, the total would be 5000 higher than b's size.
    content.Set("/config.json", Config({{"ios", "/ios.bundle", 1, R"("platform": "iOS", "fileSize": 5000)"},
                                        {"ic", "/ios-cached.bundle", 1, R"("platform": "iOS")"},
                                        {"b", "/b.bundle", 1, "\"fileSize\": " + std::to_string(b.size())}}));
    StartRemote("/config.json");
    // Stays -1 if no download is ever observed, which makes the size comparison below fail instead
    // of passing by accident.
    double total = -1;
    ASSERT_TRUE(RunUntil([&] {
        if (AssetBundleManager* m = AssetBundleManager::_instance.Get(); m && m->isDownloadingAssetBundles)
            total = m->totalSizeNeedToDownload;
        return InGameplay();
    }));
    EXPECT_DOUBLE_EQ(total, static_cast<double>(b.size()));
    EXPECT_EQ(content.Hits("/ios.bundle"), 0);
    EXPECT_EQ(Manager().listLoadedAssetBundle.count("ios") + Manager().listLoadedAssetBundle.count("ic"), 0u);
    EXPECT_EQ(Manager().listLoadedAssetBundle.count("b"), 1u);
}

TEST_F(BundleSequence, ASceneBundlePausesOneSecondBeforeTheNextDownload) {
    for (const char* n : {"s1", "s2", "p1", "p2"})
        content.Set(std::string("/") + n + ".bundle", BundleBytes(n));
    // Starts the game with the given config and returns the game time between the first frames in
    // which each of the two bundles is the current download.
    auto gapBetweenDownloads = [&](const std::string& config, const std::string& first,
                                   const std::string& second) {
        StartRemote(config);
        float firstStarted = -1, secondStarted = -1;
        // EXPECT rather than ASSERT: the fatal gtest macros return without a value, which does not
        // compile in a lambda returning float.
        EXPECT_TRUE(RunUntil([&] {
            AssetBundleManager* m = AssetBundleManager::_instance.Get();
            if (m && m->isDownloadingAssetBundles) {
                // The `< 0` test keeps the first sighting only; later frames of the same download
                // must not move the start time.
                if (m->downloadingAssetBundle.name == first && firstStarted < 0)
                    firstStarted = Time::Get().time;
                if (m->downloadingAssetBundle.name == second && secondStarted < 0)
                    secondStarted = Time::Get().time;
            }
            return InGameplay();
        }));
        return secondStarted - firstStarted;
    };
    // The two configs use different bundles because a finished download stays in the cache.
    // Reusing s1 and s2 in the second run would load them without any download to time.
    content.Set("/scene.json", Config({{"s1", "/s1.bundle", 1, R"("type": "Scene")"}, {"s2", "/s2.bundle"}}));
    content.Set("/plain.json", Config({{"p1", "/p1.bundle"}, {"p2", "/p2.bundle"}}));
    float scene = gapBetweenDownloads("/scene.json", "s1", "s2");
    float plain = gapBetweenDownloads("/plain.json", "p1", "p2");
    // If the first download took 0.1 s, the gaps would be about 1.1 and 0.1, and 0.1 < 0.6 holds.
    // The half-second margin absorbs differences in transfer time between the runs.
    EXPECT_GE(scene, 1.0f);
    // Both gaps hold the first download's own time; only the scene bundle adds the pause.
    EXPECT_LT(plain, scene - 0.5f);
}

TEST_F(BundleSequence, EveryBadDownloadIsRefusedKeptOutOfTheCacheAndTheGameStillStarts) {
    int closedPort = test::LoopbackServer::ClosedPort();
    content.SetSpecial("/stall.bundle", [this](httplib::Response& res) {
        std::string zip = BundleBytes("stall");
        // The provider runs after this handler has returned, so it holds its own copy of the
        // bytes. It announces the full length but delivers only half.
        res.set_content_provider(zip.size(), "application/octet-stream",
                                 [this, zip](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset == 0) {
                                         sink.write(zip.data(), zip.size() / 2);
                                         return true;
                                     }
                                     // Holds the connection open for up to 3 seconds (300 waits of
                                     // 10 ms), polling the stop flag so that server shutdown need
                                     // not wait the full time. Returning false then aborts the
                                     // response.
                                     for (int i = 0; i < 300 && !content.stopping; ++i)
                                         std::this_thread::sleep_for(std::chrono::milliseconds(10));
                                     return false;
                                 });
    });
    std::string good = BundleBytes("good");
    std::string truncated = BundleBytes("t");
    truncated.resize(truncated.size() / 2);
    // The entry unpacks to 1,048,576 bytes while its header is changed to declare 100, so the
    // declared size cannot be relied on to limit unpacking.
    std::string lying = ZipBuilder::WithManifest("bomb").Add("blob.bin", std::string(1 << 20, 'z')).Build();
    ZipBuilder::SetDeclaredSize(lying, "blob.bin", 100);
    content.Set("/500.bundle", "", 500);
    content.Set("/truncated.bundle", truncated);
    // This and the hash bundle are served intact; only the fileSize or sha256 given in their
    // config rows can get them refused.
    content.Set("/size.bundle", good);
    content.Set("/hash.bundle", good);
    content.Set("/slip.bundle", ZipBuilder::WithManifest("slip").Add("../../outside.json", "{}").Build());
    content.Set("/link.bundle",
                ZipBuilder::WithManifest("link").Add("scenes/x.json", "/etc/passwd", true).Build());
    content.Set("/bomb.bundle", lying);

    struct Case {
        const char* what;
        Listed bad;
    };
    std::vector<Case> cases = {
        {"404", {"bad", "/missing.bundle"}},
        {"500", {"bad", "/500.bundle"}},
        {"connection refused", {"bad", "http://127.0.0.1:" + std::to_string(closedPort) + "/x.bundle"}},
        {"stalls mid-transfer", {"bad", "/stall.bundle"}},
        {"truncated", {"bad", "/truncated.bundle"}},
        {"wrong fileSize", {"bad", "/size.bundle", 1, "\"fileSize\": " + std::to_string(good.size() + 10)}},
        {"wrong sha256", {"bad", "/hash.bundle", 1, "\"sha256\": \"" + std::string(64, '0') + "\""}},
        {"zip-slip entry", {"bad", "/slip.bundle"}},
        {"link entry", {"bad", "/link.bundle"}},
        {"zip bomb", {"bad", "/bomb.bundle"}},
    };
    int round = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A good bundle after the bad one: a failure skips one bundle, not the rest.
        std::string goodPath = "/good" + std::to_string(round++) + ".bundle";
        // A new path each round, /good0.bundle, /good1.bundle and so on, because the cache
        // persists between rounds. With one shared path, later rounds would load the good bundle
        // from the cache and never download it after the bad one.
        content.Set(goodPath, good);
        content.Set("/config.json", Config({c.bad, {"good", goodPath}}));
        // The error count is a running total across rounds, so each round is measured against its
        // own starting value.
        int errorsBefore = log::CountOf(log::Level::Error);
        StartRemote("/config.json");
        ASSERT_TRUE(RunUntil([&] { return InGameplay(); }, 8000)) << "never left the start-up screen";
        // Rows that already hold an absolute URL, such as the refused connection, are used as they
        // stand; the others are paths on the test server.
        std::string badUrl = c.bad.path.rfind("http", 0) == 0 ? c.bad.path : content.Url(c.bad.path);
        EXPECT_FALSE(cache.IsCached(badUrl, 1)) << "a refused bundle must not be cached";
        EXPECT_EQ(Manager().listLoadedAssetBundle.count("bad"), 0u);
        EXPECT_EQ(Manager().listLoadedAssetBundle.count("good"), 1u);
        EXPECT_TRUE(cache.IsCached(content.Url(goodPath), 1));
        EXPECT_GT(log::CountOf(log::Level::Error), errorsBefore) << "the failure must be reported";
        EXPECT_FALSE(runtime.assets().Exists("outside.json"));
    }
    // Ten rounds, each leaving exactly one good copy, so any refused bundle that slipped in would
    // raise the count above ten.
    EXPECT_EQ(cache.Count(), cases.size()) << "only the good copies are in the cache";
}

TEST_F(BundleSequence, CheckingTwiceLoadsNothingTwice) {
    ASSERT_TRUE(cache.Store(content.Url("/a.bundle"), 1, BundleBytes("a")).bundle);
    std::string b = BundleBytes("b");
    content.Set("/b.bundle", b);
    content.Set("/config.json", Config({{"a", "/a.bundle"},
                                        {"b", "/b.bundle", 1, "\"fileSize\": " + std::to_string(b.size())}}));
    StartRemote("/config.json");
    ASSERT_TRUE(RunUntil([&] { return InGameplay(); }));
    size_t sources = runtime.assets().Sources().size();
    ASSERT_TRUE(cache.IsCached(content.Url("/b.bundle"), 1));

    AssetBundleManager& m = Manager();
    int completed = 0;
    // Both calls are made before another frame runs, so the second arrives while the first is
    // still pending.
    m.CheckAndDownloadAssetBundles([&] { ++completed; }, nullptr);
    m.CheckAndDownloadAssetBundles([&] { ++completed; }, nullptr);
    // Both bundles are cached by now, so they are listed for loading even though they are already
    // loaded. b's fileSize would show up in the total if it were still treated as missing.
    EXPECT_EQ(m.listAssetBundleNeedLoad.size(), 2u);
    EXPECT_TRUE(m.listAssetBundleNeedDownload.empty());
    EXPECT_DOUBLE_EQ(m.totalSizeNeedToDownload, 0);
    ASSERT_TRUE(RunUntil([&] { return completed > 0; }, 200));
    // Extra frames give a second callback time to arrive; without them a late one would go
    // unnoticed.
    Frames(10);
    EXPECT_EQ(completed, 1) << "the first check was replaced by the second";
    EXPECT_EQ(m.listLoadedAssetBundle.size(), 2u);
    EXPECT_EQ(runtime.assets().Sources().size(), sources) << "each bundle is in the asset lookup once";
}

TEST_F(BundleSequence, DownloadPercentageRoundsHalvesToEven) {
    StartRemote("");
    AssetBundleManager& m = Manager();
    LoadingController* ui = LoadingController::Existing();
    ASSERT_TRUE(ui);
    // Set by hand so that Update draws the progress without a real download behind it.
    m.isDownloadingAssetBundles = true;
    // 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are true ties: they go to the even
    // neighbours 12 and 38. Rounding halves up would show 13 for the first.
    for (auto [progress, shown] : std::initializer_list<std::pair<float, const char*>>{
             {0.125f, "12 %"}, {0.375f, "38 %"}, {0.42f, "42 %"}, {1.0f, "100 %"}}) {
        m.currentDownloadingProgress = progress;
        m.Update();
        EXPECT_EQ(ui->downloadingProgress->text, shown) << progress;
        // The bar takes the raw fraction; rounding applies to the text only.
        EXPECT_FLOAT_EQ(ui->downloadingAssetForceground->fillAmount, progress);
    }
    m.isDownloadingAssetBundles = false;
}

}  // namespace
}  // namespace rf::test

namespace rf::test {
namespace {

// The sample bundle the build packs: a scene bundle whose gameplay scene adds map 10 to the rotation.
TEST_F(BundleSequence, TheSampleBundleBringsItsMapIntoTheRotation) {
    std::ifstream in(std::string(RAGFIGHT_DATA_DIR) + "/bundles/sample.bundle", std::ios::binary);
    std::string sample((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened also reads as an empty string, so this catches a missing sample
    // before it is served.
    ASSERT_FALSE(sample.empty());
    content.Set("/sample.bundle", sample);
    content.Set("/config.json", Config({{"sample", "/sample.bundle", 1, R"("type": "Scene")"}}));
    StartRemote("/config.json");
    ASSERT_TRUE(RunUntil([&] { return InGameplay(); }));
    Game* game = Game::In(runtime.scene());
    ASSERT_TRUE(game && game->gameSession);
    bool inPool = false;
    for (auto& level : game->gameSession->levelByGroup) inPool |= level.levelID == 10;
    EXPECT_TRUE(inPool) << "map 10 should be among the quick-play maps";
    EXPECT_GT(game->mapPrefabs.size(), 10u) << "the built-in maps stay in the rotation too";

    // The bundle's map is a working map: it builds, with four spawn points.
    auto map = runtime.assets().Load<Template>("templates/maps/map10.json");
    ASSERT_TRUE(map);
    GameObject* placed = Instantiate(*map);
    Map* m = placed->GetComponent<Map>();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->id, 10);
    EXPECT_EQ(m->spawnPosition.size(), 4u);
    for (auto& spawn : m->spawnPosition) EXPECT_TRUE(spawn) << "every spawn point resolves";
}

}  // namespace
}  // namespace rf::test

namespace rf::test {
namespace {

// The archive is well formed and its manifest is present; what cannot be built is its gameplay
// scene, which names an unknown component type. The failure therefore comes after the download,
// when the scene is loaded.
TEST_F(BundleSequence, ASceneBundleWhoseGameplayDoesNotLoadGivesWayToTheBuiltInScene) {
    content.Set("/broken.bundle",
                ZipBuilder::WithManifest("broken")
                    .Add("scenes/gameplay.json",
                         R"({"objects": [{"name": "X", "components": [{"type": "NoSuchThing"}]}]})")
                    .Build());
    content.Set("/config.json", Config({{"broken", "/broken.bundle", 1, R"("type": "Scene")"}}));
    StartRemote("/config.json");
    ASSERT_TRUE(RunUntil([&] { return InGameplay(); }));
    EXPECT_TRUE(Manager().listLoadedAssetBundle.empty()) << "the bundle whose scene failed is taken out";
    // X exists only in the bundle's scene, so its absence shows that nothing of the failed scene
    // remains in the running one.
    EXPECT_FALSE(scene().Find("X"));
}

}  // namespace
}  // namespace rf::test
