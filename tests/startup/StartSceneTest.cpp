// The built game binary: the settings pick which start scene runs, and a kill during a download leaves
// nothing in the cache that a later start would load.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/prefs/SqlitePreferenceStore.h"
#include "progress/PrefKeys.h"
#include "support/GameRun.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"
#include "support/ZipBuilder.h"

namespace rf::test {
namespace {

namespace fs = std::filesystem;

// Runs the game with `args`, returns everything it printed.
std::string RunGame(const std::string& args) {
    // Error output joins the same pipe, so the tests can search all log lines in one string.
    std::string command = std::string(RAGFIGHT_BINARY) + " --headless " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    // The empty text fails the callers at their first search for a line that must be there.
    if (!pipe) return "";
    std::string out;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    // Waits for the game to exit, so its profile files are final when the caller looks at them.
    pclose(pipe);
    return out;
}

size_t Find(const std::string& out, const std::string& line) {
    return out.find(line);
}

class StartScene : public ::testing::Test {
  protected:
    // The data folder is a copy whose settings can be changed without touching the shipped ones.
    // The profile stays the same between the runs of one test, which is how a stored answer
    // reaches the next run.
    TempFolder data, profile;
    void UseStartScene(const std::string& name) {
        fs::copy(RAGFIGHT_DATA_DIR, data.path(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // The reading stream is a temporary that is closed by the end of this line, before the
        // same file is truncated and rewritten below.
        nlohmann::json settings = nlohmann::json::parse(std::ifstream(data.File("settings.json")));
        settings["startScene"] = name;
        std::ofstream(data.File("settings.json"), std::ios::trunc) << settings.dump(1);
    }
    void SetPrivacy(int value) {
        // Opens the preference store in the profile folder that Args passes to the game. It is a
        // local, so it is gone again before the next run starts.
        SqlitePreferenceStore store(SqlitePreferenceStore::PathIn(profile.path().string()));
        store.SetInt(prefkey::Privacy, value);
        ASSERT_TRUE(store.Flush());
    }
    std::string Args(int frames) const {
        return "--profile " + profile.path().string() + " --data " + data.path().string() + " --frames " +
               std::to_string(frames);
    }
};

TEST_F(StartScene, TheSettingsNameTheRemoteStartByDefault) {
    nlohmann::json shipped =
        nlohmann::json::parse(std::ifstream(std::string(RAGFIGHT_DATA_DIR) + "/settings.json"));
    // A missing key gives the fallback and fails the comparison instead of throwing.
    EXPECT_EQ(shipped.value("startScene", ""), "startup");

    UseStartScene("startup");
    std::string out = RunGame(Args(30));
    size_t startup = Find(out, "scene 'startup' loaded"), gameplay = Find(out, "scene 'gameplay' loaded");
    // Both lines must be present before their positions are compared: npos is the largest size_t,
    // so a missing gameplay line would pass the "less than" below.
    ASSERT_NE(startup, std::string::npos) << out;
    ASSERT_NE(gameplay, std::string::npos) << "with no address and no network the menu follows at once\n"
                                           << out;
    EXPECT_LT(startup, gameplay);
}

TEST_F(StartScene, TheLocalStartOpensTheShippedBundlesSceneOnceThePrivacyNoticeIsAccepted) {
    UseStartScene("startup_local");
    // Not yet accepted: the notice holds the start however long it runs.
    std::string waiting = RunGame(Args(60 * 8));
    // Shows that the run got as far as the notice; without this, a game that failed to launch
    // would also satisfy the check that gameplay never loaded.
    ASSERT_NE(Find(waiting, "scene 'startup_local' loaded"), std::string::npos) << waiting;
    EXPECT_NE(Find(waiting, "bundle 'sample.bundle' loaded"), std::string::npos) << waiting;
    EXPECT_EQ(Find(waiting, "scene 'gameplay' loaded"), std::string::npos) << waiting;

    SetPrivacy(1);
    // 300 frames against 480 in the waiting run, so the stored answer and not a longer run is what
    // opens gameplay.
    std::string accepted = RunGame(Args(60 * 5));
    EXPECT_NE(Find(accepted, "scene 'gameplay' loaded"), std::string::npos) << accepted;
    EXPECT_EQ(Find(accepted, "[error]"), std::string::npos) << accepted;
}

// Two runs share one profile. The server sends the first run half a bundle and then stalls, the
// game is killed there, and the cache folder is searched for leftovers. The second run gets the
// whole bundle and must load it.
TEST(StartupKill, AKillDuringADownloadLeavesNoBundleThatALaterStartLoads) {
    TempFolder profile;
    std::string zip = ZipBuilder::WithManifest("late", 1)
                          .Add("from/late.json", "{}")
                          .Add("pad.bin", std::string(20000, 'p'))
                          .Build();
    // Atomic because the server's handlers read and write these on their own threads while the
    // test thread waits on them or changes them.
    std::atomic<bool> halfSent{false}, stalling{true}, stopping{false};
    LoopbackServer server;
    std::string config;
    // Captures config by reference, since the text quotes the server's own address and is filled
    // in after Start. That is done before the game is launched, so no request from it sees the
    // text half written.
    server.http.Get("/config.json", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(config, "application/json");
    });
    server.http.Get("/late.bundle", [&](const httplib::Request&, httplib::Response& res) {
        // The full size is announced up front, and the callback is asked again with a growing
        // offset until that many bytes are sent or it returns false.
        res.set_content_provider(zip.size(), "application/octet-stream",
                                 [&](size_t offset, size_t length, httplib::DataSink& sink) {
                                     if (!stalling) {
                                         sink.write(zip.data() + offset, length);
                                         return true;
                                     }
                                     // The first call sends half and returns true, so a second
                                     // call follows with offset at zip.size() / 2 and lands in the
                                     // wait below.
                                     if (offset == 0) {
                                         sink.write(zip.data(), zip.size() / 2);
                                         halfSent = true;
                                         return true;
                                     }
                                     // Holds the connection open for up to 10 s (1000 waits of 10
                                     // ms), or until the test sets stopping.
                                     for (int i = 0; i < 1000 && !stopping; ++i)
                                         std::this_thread::sleep_for(std::chrono::milliseconds(10));
                                     // Ends the response short of its announced size.
                                     return false;
                                 });
    });
    server.Start();
    // fileSize is the size of the whole zip, so the complete download in the second run agrees
    // with its entry.
    config =
        R"({"admob": {"banner": "b"}, "listAssetBundle": [{"name": "late", "linkToAssetBundleOnServer": ")" +
        server.Url("/late.bundle") + R"(", "version": 1, "fileSize": )" + std::to_string(zip.size()) + "}]}";

    std::string binary = RAGFIGHT_BINARY;
    std::string profileArg = profile.path().string();
    std::string url = server.Url("/config.json");
    std::vector<std::string> args = {binary,     "--headless", "--profile",    profileArg,
                                     "--frames", "100000000",  "--config-url", url};
    // The game is killed on every way out of this test, so a failed check never leaves it running.
    KilledGame child;
    ASSERT_EQ(child.Start(args), 0);
    // Waits up to 10 s but leaves as soon as half is sent; the check after the loop tells the two
    // endings apart.
    for (int i = 0; i < 1000 && !halfSent; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(halfSent) << "the game never started the download";
    // halfSent only says that the server has passed the bytes on, so the game gets a moment to
    // receive them before it dies.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    int status = child.Kill();
    // SIGKILL as the cause of death shows the game was still running, and it cannot be caught, so
    // no clean-up of the game's own ran before the folder is searched.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // Lets the stalled handler return now instead of sleeping out its 10 s.
    stopping = true;

    for (auto& e : fs::directory_iterator(profile.path() / "bundles"))
        EXPECT_NE(e.path().extension(), ".bundle") << "half a download was kept: " << e.path();

    // The next start downloads the bundle whole and plays with it.
    stalling = false;
    // With stalling off, the provider writes everything it is asked for, so this run gets the
    // bundle complete.
    std::string out = RunGame("--profile " + profileArg + " --frames 20000 --config-url " + url);
    EXPECT_NE(out.find("bundle 'late' version 1 loaded"), std::string::npos) << out;
    EXPECT_NE(out.find("scene 'gameplay' loaded"), std::string::npos) << out;
    int bundles = 0;
    for (auto& e : fs::directory_iterator(profile.path() / "bundles"))
        bundles += e.path().extension() == ".bundle";
    // Exactly one: the finished download was kept, and the broken one added no second file beside
    // it.
    EXPECT_EQ(bundles, 1);
}

}  // namespace
}  // namespace rf::test
