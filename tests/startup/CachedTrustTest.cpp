// What the cache is trusted with: the last good configuration is replaced only by one whose bundles are
// all in the cache, and a cached bundle loads only while it still matches its configuration entry.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "platform/bundles/Sha256.h"
#include "startup/StartupFixture.h"

namespace rf::test {
namespace {

class CachedTrust : public StartupTest {
  protected:
    void StartAndReachGameplay(const std::string& configPath) {
        StartRemote(configPath);
        ASSERT_TRUE(RunUntil([&] { return InGameplay(); }, 20000)) << "never reached gameplay";
    }
    std::string LastGood() { return cache.LoadText(AssetBundleManager::LastGoodConfigName).value_or(""); }
    static bool LineSeen(const std::string& part) {
        for (const std::string& line : log::RecentLines())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(CachedTrust, AnUpdateWhoseBundlesAllFailKeepsTheLastGoodConfigurationForOfflineStarts) {
    content.Set("/a.bundle", BundleBytes("a"));
    const std::string good = Config({{"a", "/a.bundle"}});
    content.Set("/config.json", good);
    StartAndReachGameplay("/config.json");
    ASSERT_EQ(LastGood(), good);

    // A valid update whose one new bundle is missing on the server (a 404), then one whose download is cut.
    for (const std::string& broken : {std::string("/b.bundle"), std::string("/short.bundle")}) {
        content.Set("/short.bundle", BundleBytes("s").substr(0, 40));
        content.Set("/config.json", Config({{"b", broken, 3}}));
        StartAndReachGameplay("/config.json");
        EXPECT_EQ(LastGood(), good) << broken;
        EXPECT_TRUE(LineSeen("the last good one stays")) << broken;
    }

    content.Set("/config.json", "", 503);
    StartAndReachGameplay("/config.json");
    EXPECT_TRUE(runtime.assets().Exists("from/a.json")) << "the offline start still has the bundle that worked";

    // Once every bundle it lists is in the cache, an update does become the last good configuration.
    content.Set("/b.bundle", BundleBytes("b"));
    const std::string update = Config({{"a", "/a.bundle"}, {"b", "/b.bundle", 3}});
    content.Set("/config.json", update);
    StartAndReachGameplay("/config.json");
    EXPECT_EQ(LastGood(), update);
}

TEST_F(CachedTrust, ACachedBundleThatNoLongerMatchesItsEntryIsDownloadedAgain) {
    const std::string oldBytes = BundleBytes("old"), newBytes = BundleBytes("newer");
    struct Case {
        const char* what;
        std::string entry;  // the changed entry for the same address and version
    } cases[] = {
        {"sha256", "\"sha256\": \"" + Sha256Hex(newBytes) + "\""},
        {"fileSize", "\"fileSize\": " + std::to_string(newBytes.size())},
    };
    ASSERT_NE(oldBytes.size(), newBytes.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(cache.Store(content.Url("/x.bundle"), 4, oldBytes).bundle);
        content.Set("/x.bundle", newBytes);
        int before = content.Hits("/x.bundle");
        content.Set("/config.json", Config({{"x", "/x.bundle", 4, c.entry}}));
        StartAndReachGameplay("/config.json");
        EXPECT_EQ(content.Hits("/x.bundle") - before, 1) << "the changed entry brings a new download";
        EXPECT_TRUE(LineSeen("does not match its entry")) << "and a line saying why";
        EXPECT_TRUE(runtime.assets().Exists("from/newer.json"));
        EXPECT_FALSE(runtime.assets().Exists("from/old.json"));
        EXPECT_EQ(cache.Read(content.Url("/x.bundle"), 4), newBytes);

        // The next start finds the new copy matching: no download.
        before = content.Hits("/x.bundle");
        StartAndReachGameplay("/config.json");
        EXPECT_EQ(content.Hits("/x.bundle"), before);
        EXPECT_TRUE(runtime.assets().Exists("from/newer.json"));
    }
}

TEST_F(CachedTrust, OfflineACachedBundleThatDoesNotMatchTheLastGoodEntryStaysOut) {
    const std::string bytes = BundleBytes("kept");
    ASSERT_TRUE(cache.Store(content.Url("/k.bundle"), 1, bytes).bundle);
    cache.SaveText(AssetBundleManager::LastGoodConfigName,
                   Config({{"k", "/k.bundle", 1, "\"sha256\": \"" + std::string(64, 'a') + "\""}}));
    StartAndReachGameplay("");
    EXPECT_FALSE(runtime.assets().Exists("from/kept.json"));
    EXPECT_TRUE(LineSeen("no longer matches its entry"));
    EXPECT_TRUE(cache.IsCached(content.Url("/k.bundle"), 1)) << "kept: a later configuration may match it";
}

}  // namespace
}  // namespace rf::test
