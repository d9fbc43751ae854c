// No content crashes the game twice: a bundle whose data is wrong (a "template": null) is refused with one
// error line on every start, and a bundle that crashed a start is set aside by the next one.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "engine/Log.h"
#include "engine/Registry.h"
#include "startup/StartGuard.h"
#include "startup/StartupFixture.h"

namespace rf::test {
namespace {

namespace fs = std::filesystem;

// Ends the process on its first frame. Only this test registers the type, so no content can name it in
// the game: there it is an unknown component type, a load error.
struct CrashOnPurpose : Component {
    void Awake() override { std::abort(); }
};

class StartGuardTest : public StartupTest {
  protected:
    void SetUp() override {
        StartupTest::SetUp();
        StartGuard::Arm(true);
    }
    void TearDown() override {
        StartGuard::Release();
        StartupTest::TearDown();
    }

    /// The built-in gameplay scene with `change` made to it.
    std::string Gameplay(const std::function<void(Json&)>& change) {
        std::optional<std::string> text = runtime.assets().ReadText("scenes/gameplay.json");
        EXPECT_TRUE(text.has_value());
        Json scene = Json::parse(text.value_or("{}"));
        change(scene);
        return scene.dump();
    }
    static Json& GameComponent(Json& scene) {
        for (Json& o : scene["objects"])
            if (o["name"] == "Game")
                for (Json& c : o["components"])
                    if (c["type"] == "Game") return c;
        throw std::runtime_error("the gameplay scene has no Game");
    }
    /// Runs the start-up to gameplay and then `seconds` of it; the error lines written meanwhile.
    int ErrorsOfAStart(const std::string& configPath, float seconds = 0.5f) {
        int before = log::CountOf(log::Level::Error);
        StartRemote(configPath);
        EXPECT_TRUE(RunUntil([&] { return InGameplay(); }, 20000)) << "never reached gameplay";
        Frames(static_cast<int>(seconds * 60));
        EXPECT_TRUE(InGameplay());
        return log::CountOf(log::Level::Error) - before;
    }
    static int LinesWith(const std::string& part) {
        int n = 0;
        for (const std::string& line : log::RecentLines()) n += line.find(part) != std::string::npos;
        return n;
    }
    bool Marked() { return cache.LoadText(StartGuard::MarkName).has_value(); }
};

TEST_F(StartGuardTest, ABundleWithANullTemplateReachesTheMenuOnEveryStartWithOneErrorLine) {
    const std::string bytes =
        ZipBuilder::WithManifest("nullmap", 1)
            .Add("scenes/gameplay.json",
                 Gameplay([](Json& s) { GameComponent(s)["mapPrefabs"].push_back("templates/maps/nullmap.json"); }))
            .Add("templates/maps/nullmap.json", R"({"name": "Nullmap", "children": [{"name": "Spot", "template": null}]})")
            .Build();
    content.Set("/nullmap.bundle", bytes);
    content.Set("/config.json", Config({{"nullmap", "/nullmap.bundle", 1, R"("type": "Scene")"}}));

    // Downloaded, then from the cache online, then offline from the last good configuration.
    for (const char* start : {"download", "cached", "offline"}) {
        SCOPED_TRACE(start);
        if (std::string(start) == "offline") content.Set("/config.json", "", 503);
        EXPECT_EQ(ErrorsOfAStart("/config.json"), 1);
        EXPECT_GE(LinesWith("templates/maps/nullmap.json: object 'Nullmap/Spot', field 'template'"), 1);
        EXPECT_NE(Game::In(runtime.scene()), nullptr) << "the built-in gameplay scene took over";
    }
    EXPECT_EQ(content.Hits("/nullmap.bundle"), 1);
    EXPECT_FALSE(cache.IsSetAside(content.Url("/nullmap.bundle"), 1)) << "a refused scene is no crash";
}

TEST_F(StartGuardTest, AStartThatCrashedWithABundleIsFollowedByOneThatReachesTheMenuWithoutIt) {
    const std::string crasher =
        ZipBuilder::WithManifest("crasher", 1)
            .Add("scenes/gameplay.json",
                 Gameplay([](Json& s) {
                     s["objects"].push_back({{"name", "Trap"}, {"components", {{{"type", "CrashOnPurpose"}}}}});
                 }))
            .Add("from/crasher.json", "{}")
            .Build();
    const std::string crasherUrl = content.Url("/crasher.bundle");
    const std::string config = Config({{"crasher", "/crasher.bundle"}, {"plain", "/plain.bundle"}});
    ASSERT_TRUE(cache.Store(crasherUrl, 1, crasher).bundle);
    ASSERT_TRUE(cache.SaveText(AssetBundleManager::LastGoodConfigName, config));

    // An offline start in a child process loads the cached bundle and dies in the gameplay scene.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        Registry::Get().Register<CrashOnPurpose>("CrashOnPurpose");
        StartRemote("");
        RunUntil([] { return false; }, 2000);
        _exit(0);  // it did not crash: the parent fails below
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << "the bundle did not crash the start";
    ASSERT_TRUE(Marked()) << "the crashed start left its mark";

    // The next start, online with the same configuration: the crasher is set aside (one line), not
    // downloaded again, and the other bundle comes.
    content.Set("/crasher.bundle", crasher);
    content.Set("/plain.bundle", BundleBytes("plain"));
    content.Set("/config.json", config);
    int warnings = log::CountOf(log::Level::Warning);
    EXPECT_EQ(ErrorsOfAStart("/config.json"), 0);
    EXPECT_EQ(LinesWith("set aside in"), 1);
    EXPECT_EQ(LinesWith("'crasher' version 1"), 1) << "the line names the bundle";
    EXPECT_EQ(log::CountOf(log::Level::Warning) - warnings, 1) << "and says so once";
    EXPECT_FALSE(cache.IsCached(crasherUrl, 1));
    EXPECT_TRUE(fs::is_regular_file(fs::path(cache.QuarantineFolder()) / fs::path(cache.PathFor(crasherUrl, 1)).filename()))
        << "moved, not deleted";
    EXPECT_EQ(content.Hits("/crasher.bundle"), 0);
    EXPECT_FALSE(runtime.assets().Exists("from/crasher.json"));
    EXPECT_TRUE(runtime.assets().Exists("from/plain.json"));

    // Once gameplay has run its first seconds the start counts as through.
    EXPECT_TRUE(RunUntil([&] { return !Marked(); }, 600));

    // Later starts stay without it, and a new version of it comes in.
    EXPECT_EQ(ErrorsOfAStart("/config.json"), 0);
    EXPECT_EQ(LinesWith("stays set aside"), 1);
    EXPECT_EQ(content.Hits("/crasher.bundle"), 0);
    content.Set("/crasher2.bundle", BundleBytes("crasher", 2));
    content.Set("/config.json", Config({{"crasher", "/crasher2.bundle", 2}, {"plain", "/plain.bundle"}}));
    EXPECT_EQ(ErrorsOfAStart("/config.json"), 0);
    EXPECT_TRUE(runtime.assets().Exists("from/crasher.json"));
}

TEST_F(StartGuardTest, AStartThatEndsOnItsOwnOrRunsAgainInTheSameProcessSetsNothingAside) {
    ASSERT_TRUE(cache.Store(content.Url("/a.bundle"), 1, BundleBytes("a")).bundle);
    cache.SaveText(AssetBundleManager::LastGoodConfigName, Config({{"a", "/a.bundle"}}));
    // Two start-ups in one process, the second before the first got through: its own mark.
    for (int i = 0; i < 2; ++i) {
        StartRemote("");
        ASSERT_TRUE(RunUntil([&] { return runtime.assets().Exists("from/a.json"); }));
        EXPECT_TRUE(Marked());
    }
    EXPECT_FALSE(cache.IsSetAside(content.Url("/a.bundle"), 1));
    // The process ends before the menu, without a crash (the window closed): no mark is left behind.
    StartGuard::Release();
    EXPECT_FALSE(Marked());
    StartGuard::Arm(true);
    StartGuard::Begin();
    EXPECT_TRUE(cache.IsCached(content.Url("/a.bundle"), 1));
    // A mark cut short by the crash is read as far as it goes and set nothing aside that it cannot name.
    StartGuard::Release();
    cache.SaveText(StartGuard::MarkName, R"({"bundles": [{"name": "a", "url": )");
    StartGuard::Arm(true);
    StartGuard::Begin();
    EXPECT_TRUE(cache.IsCached(content.Url("/a.bundle"), 1));
}

}  // namespace
}  // namespace rf::test
