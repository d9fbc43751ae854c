// The built game, driven by --ui-script as a player would: after PLAY the match waits behind its pre-game
// panel (no damage, no result, nothing paid) for as long as Start is not pressed, and once it is, the
// fight begins within seconds.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "platform/prefs/SqlitePreferenceStore.h"
#include "support/TempFolder.h"

namespace rf::test {
namespace {

namespace fs = std::filesystem;

class PreGameRun : public ::testing::Test {
  protected:
    TempFolder tmp;
    std::string data = tmp.File("data"), profile = tmp.File("profile");

    void SetUp() override {
        fs::copy(RAGFIGHT_DATA_DIR, data, fs::copy_options::recursive);
        fs::create_directories(profile);
    }

    /// Every dump of a headless run of `script`, in order; `exitCode` gets the run's exit code.
    std::vector<nlohmann::json> Run(const std::string& script, int& exitCode, std::string& output) {
        const std::string path = tmp.File("script.txt");
        std::ofstream(path) << script;
        const std::string cmd = std::string(RAGFIGHT_BINARY) + " --headless --seed 3 --profile " + profile +
                                " --data " + data + " --ui-script " + path + " 2>&1";
        std::vector<nlohmann::json> dumps;
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return dumps;
        char buf[4096];
        while (fgets(buf, sizeof buf, p)) output += buf;
        const int status = pclose(p);
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("{\"controls\"", 0) == 0) dumps.push_back(nlohmann::json::parse(line));
        return dumps;
    }
    /// The labels of a dump's controls named `name`.
    static std::vector<std::string> Labels(const nlohmann::json& dump, const std::string& name) {
        std::vector<std::string> out;
        for (const auto& c : dump["controls"])
            if (c["name"] == name) out.push_back(c["label"]);
        return out;
    }
    static bool Shows(const nlohmann::json& dump, const std::string& text) {
        for (const auto& c : dump["controls"])
            if (c["label"].get<std::string>().find(text) != std::string::npos) return true;
        return false;
    }
    int Saved(const char* key) {
        SqlitePreferenceStore store(SqlitePreferenceStore::PathIn(profile));
        return store.GetInt(key, -1);
    }

    /// The daily gift taken, then PLAY; a dump every second for `seconds`.
    static std::string PlayAndWait(int seconds) {
        std::string s = "wait 0.5\ntap Collect\nwait 1.5\ntap Play\n";
        for (int i = 0; i < seconds; ++i) s += "wait 1\ndump\n";
        return s;
    }
};

TEST_F(PreGameRun, AfterPlayTheMatchWaitsForStartWithNobodyHurt) {
    int code = -1;
    std::string output;
    const std::vector<nlohmann::json> dumps = Run(PlayAndWait(15) + "expect Start\nquit\n", code, output);
    ASSERT_EQ(code, 0) << output;
    ASSERT_EQ(dumps.size(), 15u) << output;
    for (size_t i = 0; i < dumps.size(); ++i) {
        const nlohmann::json& d = dumps[i];
        const std::string when = std::to_string(i + 1) + " s after PLAY: " + d.dump();
        EXPECT_EQ(Labels(d, "StartButton"), std::vector<std::string>{"Start"}) << when;
        EXPECT_TRUE(Labels(d, "Sample").empty()) << "a damage number: " << when;
        for (const char* result : {"You Win", "You Lose", "Level Completed", "Level Failed", "Fight!"})
            EXPECT_FALSE(Shows(d, result)) << when;
        EXPECT_EQ(Labels(d, "Name").size(), 4u) << "the legend of the four: " << when;
    }
    EXPECT_EQ(Saved("UserCoin"), 100) << "the gift only: no level was paid";
    EXPECT_EQ(Saved("QuickPlayLevel"), -1) << "no level was won";
}

TEST_F(PreGameRun, StartAfterTheWaitBeginsTheFightWithinSeconds) {
    std::string script = PlayAndWait(10) + "tap Start\n";
    for (int i = 0; i < 60; ++i) script += "wait 0.5\ndump\n";
    int code = -1;
    std::string output;
    const std::vector<nlohmann::json> dumps = Run(script + "quit\n", code, output);
    ASSERT_EQ(code, 0) << output;
    ASSERT_EQ(dumps.size(), 70u) << output;
    for (size_t i = 0; i < 10; ++i)
        EXPECT_TRUE(Labels(dumps[i], "Sample").empty()) << "before Start, " << i + 1 << " s";
    // The player does nothing: the opponents (and the map's hazards) do the hurting.
    int firstHit = -1, controlsOn = -1;
    for (size_t i = 10; i < dumps.size(); ++i) {
        const int at = static_cast<int>(i) - 9;  // half seconds after Start
        if (controlsOn < 0 && !Labels(dumps[i], "Attack").empty()) controlsOn = at;
        if (firstHit < 0 && !Labels(dumps[i], "Sample").empty()) firstHit = at;
    }
    ASSERT_GT(controlsOn, 0) << "the count-down never released the fight";
    EXPECT_GE(controlsOn * 0.5f, 2.75f) << "the controls came on before the count-down ended";
    ASSERT_GT(firstHit, 0) << "no damage number in the 30 s after Start";
    std::printf("controls on %.1f s and the first damage number %.1f s after Start\n", controlsOn * 0.5f,
                firstHit * 0.5f);
}

}  // namespace
}  // namespace rf::test
