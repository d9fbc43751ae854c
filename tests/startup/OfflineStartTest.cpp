// Offline or with a failing server the game still starts within a few seconds, from the last good
// configuration and the cached bundles (or built-in content), and keeps trying quietly in the background.
#include <gtest/gtest.h>

#include "startup/StartupFixture.h"
#include "startup/StartupTuning.h"
#include "startup/WallClock.h"

namespace rf::test {
namespace {

class OfflineStart : public StartupTest {
  protected:
    /// Wall-clock seconds from the start-up scene until it gave up waiting for the network and began
    /// loading gameplay; the run goes on until gameplay is there. `frames` counts the frames to gameplay.
    float SecondsToGameplay(const std::string& configPath) {
        double start = WallSeconds();
        double gaveUp = -1;
        frames = 0;
        StartRemote(configPath);
        EXPECT_TRUE(RunUntil(
            [&] {
                LoadingController* ui = LoadingController::Existing();
                if (gaveUp < 0 && (!ui || ui->Completed())) gaveUp = WallSeconds();
                ++frames;
                return InGameplay();
            },
            20000))
            << "never reached gameplay";
        return static_cast<float>(gaveUp - start);
    }
    int frames = 0;
};

TEST_F(OfflineStart, NoAddressGoesStraightToGameplayWithBuiltInContent) {
    SecondsToGameplay("");
    EXPECT_LE(frames, 6) << "the menu follows within a few frames";
    EXPECT_TRUE(content.Order().empty());
    EXPECT_TRUE(Manager().listLoadedAssetBundle.empty());
}

TEST_F(OfflineStart, AFailingServerIsRetriedWithGrowingPausesThenTheGameGoesOn) {
    content.Set("/config.json", "", 500);
    float seconds = SecondsToGameplay("/config.json");
    EXPECT_LE(seconds, tune::startup::kOfflineAfterSeconds + 1.0f);
    int tries = content.Hits("/config.json");
    // Pauses of 0.25, 0.5, 1 s ... fit four or five tries in the bound: more than one, far from a loop.
    EXPECT_GE(tries, 3);
    EXPECT_LE(tries, 6);
    EXPECT_TRUE(Manager().IsRetryingInBackground());
}

TEST_F(OfflineStart, AConfigurationThatDoesNotReadFallsBackAtOnce) {
    for (std::string bad : {"{ not json", R"({"listAssetBundle": []})", "[]"}) {
        content.Set("/config.json", bad);
        int before = content.Hits("/config.json");
        SecondsToGameplay("/config.json");
        EXPECT_EQ(content.Hits("/config.json") - before, 1) << bad;
    }
}

TEST_F(OfflineStart, ASilentServerCannotHoldTheLoadingScreen) {
    content.SetSpecial("/config.json", [this](httplib::Response& res) {
        for (int i = 0; i < 300 && !content.stopping; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        res.status = 500;
    });
    http.SetTimeouts({5, 30, 60});  // the bound, not curl's time-outs, must end the wait
    float seconds = SecondsToGameplay("/config.json");
    EXPECT_GE(seconds, tune::startup::kOfflineAfterSeconds - 0.1f);
    EXPECT_LE(seconds, tune::startup::kOfflineAfterSeconds + 1.0f);
}

TEST_F(OfflineStart, TheLastGoodConfigurationAndCachedBundlesServeTheNextOfflineStart) {
    content.Set("/a.bundle", BundleBytes("a"));
    content.Set("/b.bundle", BundleBytes("b"));
    content.Set("/config.json", Config({{"a", "/a.bundle"}}));
    SecondsToGameplay("/config.json");
    ASSERT_TRUE(runtime.assets().Exists("from/a.json"));

    // The next start is offline, and the configuration it last read lists a bundle it never downloaded.
    cache.SaveText(AssetBundleManager::LastGoodConfigName, Config({{"a", "/a.bundle"}, {"b", "/b.bundle"}}));
    content.Set("/config.json", "", 503);
    SecondsToGameplay("/config.json");
    EXPECT_TRUE(runtime.assets().Exists("from/a.json")) << "the cached bundle is still in play";
    EXPECT_FALSE(runtime.assets().Exists("from/b.json"));
    EXPECT_EQ(content.Hits("/b.bundle"), 0) << "offline, nothing but the cache is used";
}

TEST_F(OfflineStart, TheBackgroundRetryPicksTheConfigurationUpOnceTheServerAnswers) {
    content.Set("/config.json", "", 500);
    SecondsToGameplay("/config.json");
    ASSERT_TRUE(Manager().IsRetryingInBackground());
    content.Set("/n.bundle", BundleBytes("n"));
    content.Set("/config.json", Config({{"n", "/n.bundle"}}));
    ASSERT_TRUE(RunUntil([&] { return cache.IsCached(content.Url("/n.bundle"), 1); }, 40000))
        << "the bundle should be fetched for the next start";
    EXPECT_FALSE(runtime.assets().Exists("from/n.json")) << "the running game keeps what it started with";
    EXPECT_EQ(AdsManager::Instance->admobID.rewarded, "reward-remote-654321");
    EXPECT_TRUE(cache.LoadText(AssetBundleManager::LastGoodConfigName).has_value());
    RunUntil([&] { return !Manager().IsRetryingInBackground(); }, 100);
    EXPECT_FALSE(Manager().IsRetryingInBackground());
}

}  // namespace
}  // namespace rf::test
