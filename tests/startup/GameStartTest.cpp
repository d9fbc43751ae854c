// The game binary's start-up against a content server on loopback: a bundle whose template is broken
// reaches the menu on every start, online and offline, no start that gets through leaves its mark behind,
// and the mark of one that crashed sets the bundles it names aside.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "startup/StartGuard.h"
#include "startup/StartupFixture.h"
#include "support/GameRun.h"

namespace rf::test {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(GameStart, ANullTemplateBundleReachesTheMenuOnEveryStartAndACrashedStartsMarkSetsItAside) {
    TempFolder folder;
    ContentServer content;
    Json scene = Json::parse(ReadAll(fs::path(RAGFIGHT_DATA_DIR) / "scenes/gameplay.json"));
    for (Json& o : scene["objects"])
        if (o["name"] == "Game")
            for (Json& c : o["components"])
                if (c["type"] == "Game") c["mapPrefabs"].push_back("templates/maps/nullmap.json");
    content.Set("/nullmap.bundle",
                ZipBuilder::WithManifest("nullmap", 1)
                    .Add("scenes/gameplay.json", scene.dump())
                    .Add("templates/maps/nullmap.json", R"({"name": "Nullmap", "children": [{"template": null}]})")
                    .Build());
    content.Set("/config.json", R"({"admob": {"appId": "a", "openApp": "o", "banner": "b", "interstitial": "i",
        "rewarded": "r"}, "listAssetBundle": [{"name": "nullmap", "version": 1, "type": "Scene",
        "linkToAssetBundleOnServer": ")" + content.Url("/nullmap.bundle") + "\"}]}");
    const fs::path profile = folder.path() / "profile";

    const fs::path mark = profile / "bundles" / StartGuard::MarkName;
    const std::string refused = "nullmap.json: object 'Nullmap/GameObject', field 'template'";
    // Runs the game until the start is through: the refused scene has said why (errors reach the file at
    // once) and the start's mark is gone again, which takes the gameplay scene's first seconds. Then the
    // process is killed, so only the game itself can have cleared the mark. Returns the log.
    auto runUntilThrough = [&](bool online, const std::string& sign) {
        std::vector<std::string> args = {RAGFIGHT_BINARY, "--headless",      "--data",   RAGFIGHT_DATA_DIR,
                                         "--profile",     profile.string(), "--frames", "100000000"};
        if (online) {
            args.push_back("--config-url");
            args.push_back(content.Url("/config.json"));
        }
        KilledGame child;
        if (const int spawned = child.Start(args)) {
            ADD_FAILURE() << "the game did not start: " << std::strerror(spawned);
            return std::string();
        }
        bool through = false;
        for (int i = 0; i < 3000 && !through; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            through = ReadAll(profile / "ragfight.log").find(sign) != std::string::npos && !fs::exists(mark);
        }
        child.Kill();
        std::string log = ReadAll(profile / "ragfight.log");
        EXPECT_TRUE(through) << log;
        return log;
    };

    // Downloaded, then from the cache, then offline (no address: on at once with the last good one).
    for (const char* start : {"download", "cached", "offline"}) {
        SCOPED_TRACE(start);
        std::string log = runUntilThrough(std::string(start) != "offline", refused);
        EXPECT_EQ(Count(log, "[error]"), 1u) << log;
        EXPECT_EQ(Count(log, refused), 1u) << log;
        EXPECT_FALSE(fs::exists(profile / "bundles" / "quarantine"));
    }

    // The mark a start that crashed with the bundle would have left: the next start sets it aside.
    std::ofstream(mark) << R"({"bundles": [{"name": "nullmap", "version": 1, "url": ")" +
                               content.Url("/nullmap.bundle") + R"("}]})";
    std::string log = runUntilThrough(false, "set aside in");
    EXPECT_EQ(Count(log, "[error]"), 0u) << log;
    EXPECT_EQ(Count(log, "'nullmap' version 1"), 1u) << log;
    EXPECT_TRUE(fs::is_directory(profile / "bundles" / "quarantine"));
    EXPECT_EQ(content.Hits("/nullmap.bundle"), 1);
}

}  // namespace
}  // namespace rf::test
