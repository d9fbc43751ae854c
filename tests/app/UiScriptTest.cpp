// --ui-script: the parser, and the game itself driven through its real screens and pointer routing by
// scripts: a player's whole round between matches and a restart that finds all of it kept; failures end
// the run with a non-zero exit that names what was visible.
#include <algorithm>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "engine/Scene.h"
#include "platform/input/Input.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/ui/UiScript.h"
#include "progress/CalendarDate.h"
#include "support/TempFolder.h"

namespace rf::test {
namespace {

namespace fs = std::filesystem;

TEST(UiScriptParse, EveryCommandAndTheLineOfABadOne) {
    std::string error;
    auto s = UiScript::Parse("# a comment\n\nwait 0.25\ntap Shop  # the shop\nkey escape\ndump\t# all\nexpect 100 coins\nshot a.png\nquit\n",
                             error);
    ASSERT_TRUE(s) << error;
    struct Bad {
        std::string text;
        const char* says;
    } bad[] = {
        {"wait\n", "line 1"},       {"wait soon\n", "seconds"}, {"wait -1\n", "'-1' is outside 0 to 3600"},
        {"tap\n", "argument"},      {"key Hyper\n", "unknown key"}, {"dump all\n", "no argument"},
        {"dump\nclick Shop\n", "line 2"},
        // Seconds are plain decimal, as every number on the command line is.
        {"wait 0x10\n", "'0x10' is not a number"}, {"wait 1e3\n", "'1e3' is not a number"},
        {"wait inf\n", "'inf' is not a number"},   {"wait 3600.5\n", "'3600.5' is outside 0 to 3600"},
        {std::string("wait 1\ntap Sh\0op\n", 17), "line 2: a NUL byte"},
    };
    for (const Bad& b : bad) {
        EXPECT_FALSE(UiScript::Parse(b.text, error)) << b.text;
        EXPECT_NE(error.find(b.says), std::string::npos) << b.text << " -> " << error;
    }
    for (const char* good : {"wait 0\n", "wait .5\n", "wait 3600\n", "wait 2.\n"})
        EXPECT_TRUE(UiScript::Parse(good, error)) << good << " -> " << error;
    EXPECT_EQ(UiScript::KeyByName("A"), KeyCode::A);
    EXPECT_EQ(UiScript::KeyByName("7"), KeyCode::Alpha7);
    EXPECT_EQ(UiScript::KeyByName("F11"), KeyCode::F11);
    EXPECT_EQ(UiScript::KeyByName("F13"), KeyCode::None);
    EXPECT_FALSE(UiScript::Parse("hold Hyper\n", error));
    EXPECT_FALSE(UiScript::Parse("release\n", error));
}

TEST(UiScriptKeys, AHeldKeyStaysDownAcrossWaitsUntilReleasedAndAKeyPressLastsOneFrame) {
    std::string error;
    auto s = UiScript::Parse("hold D\nwait 0.05\nkey W\nwait 0.05\nrelease D\nwait 0.05\n", error);
    ASSERT_TRUE(s) << error;
    Scene scene;
    std::ostringstream out, err;
    struct Seen {
        bool d, wDown, w;
    };
    std::vector<Seen> frames;
    for (int i = 0; i < 12 && !s->Finished(); ++i) {
        if (s->BeforeFrame(scene, 1 / 60.0f, out, err).quit) break;
        s->Poll();
        frames.push_back({Input::GetKey(KeyCode::D), Input::GetKeyDown(KeyCode::W), Input::GetKey(KeyCode::W)});
    }
    ASSERT_GE(frames.size(), 8u);
    int dFrames = 0, wPresses = 0;
    for (const Seen& f : frames) {
        dFrames += f.d;
        wPresses += f.wDown;
    }
    EXPECT_TRUE(frames.front().d);
    EXPECT_FALSE(frames.back().d);
    EXPECT_GE(dFrames, 6);  // both waits and the key press in between
    EXPECT_EQ(wPresses, 1);
    Input::SetKey(KeyCode::D, false);
}

/// The built game on a copy of its data and a profile of its own.
class GameRun : public ::testing::Test {
  protected:
    TempFolder tmp;
    std::string data = tmp.File("data"), profile = tmp.File("profile");

    void SetUp() override {
        fs::copy(RAGFIGHT_DATA_DIR, data, fs::copy_options::recursive);
        fs::create_directories(profile);
    }

    struct Result {
        int exitCode = -1;
        std::string output;
        std::vector<nlohmann::json> dumps;
    };
    Result Run(const std::string& script, const std::string& extraArgs = "") {
        std::string path = tmp.File("script" + std::to_string(++runs) + ".txt");
        std::ofstream(path) << script;
        std::string cmd = std::string(RAGFIGHT_BINARY) + " --headless --seed 3 --profile " + profile + " --data " + data +
                          " --ui-script " + path + extraArgs + " 2>&1";
        Result r;
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return r;
        char buf[4096];
        while (fgets(buf, sizeof buf, p)) r.output += buf;
        int status = pclose(p);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::istringstream lines(r.output);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("{\"controls\"", 0) == 0) r.dumps.push_back(nlohmann::json::parse(line));
        return r;
    }
    /// The control of a dump whose label or name is `text`, or null.
    static const nlohmann::json* Control(const nlohmann::json& dump, const std::string& text) {
        for (const auto& c : dump["controls"])
            if (c["label"] == text || c["name"] == text) return &c;
        return nullptr;
    }
    int runs = 0;
};

TEST_F(GameRun, AHeadlessScriptLaysTheScreensOutForItsSizeBeforeAnyShot) {
    // Without a window the screen used to stay 1920x1080 until a shot opened the target, so a 4:3 script's
    // shots showed a 16:9 layout and framing cut to 4:3.
    Result r = Run("wait 0.5\ndump\nquit\n", " --size 1440x1080");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_EQ(r.dumps.size(), 1u) << r.output;
    float right = 0;
    for (const auto& c : r.dumps[0]["controls"]) {
        const float x = c["rect"][0], w = c["rect"][2];
        EXPECT_LE(x + w, 1440) << c["name"];
        right = std::max(right, x + w);
    }
    EXPECT_GT(right, 1440 * 0.75f) << "the corner labels sit at the right edge of a 1440 wide screen";
}

TEST_F(GameRun, ARoundBetweenMatchesIsPlayedWithTheScreensAndKeptAcrossARestart) {
    {
        // 5000 coins, and today's missions: one shot short of a shooting mission.
        SqlitePreferenceStore store(SqlitePreferenceStore::PathIn(profile));
        CalendarDate today = CalendarDate::Today();
        store.SetInt("UserCoin", 5000);
        store.SetString("MissionDay", JoinColonInts({today.day, today.month, today.year}));
        for (int slot = 0; slot < 3; ++slot) {
            const int type[] = {1, 0, 2};
            const float amount[] = {400, 18, 5}, progress[] = {399, 0, 0};
            store.SetInt("DailyMissionType" + std::to_string(slot), type[slot]);
            store.SetFloat("DailyMissionAmount" + std::to_string(slot), amount[slot]);
            store.SetFloat("DailyMissionProgress" + std::to_string(slot), progress[slot]);
        }
        ASSERT_TRUE(store.Flush());
    }
    Result first = Run(R"(wait 0.5
expect Daily reward
tap Collect
wait 1.5
tap Shop
wait 0.3
tap Pistol
tap Buy
tap Upgrade
tap Outfits
tap Runner
tap Buy
expect Equipped
tap Power-ups
tap Heal
tap Buy
expect x4
tap Back
wait 1.5
tap Play
wait 0.5
tap No Weapon
tap Start
wait 4
dump
tap Bag
wait 0.3
tap Pistol
wait 0.3
dump
tap Attack
wait 0.3
tap II
wait 0.3
tap Menu
wait 0.5
tap X
wait 1.5
tap Missions
wait 0.3
tap Shoot 400 bullets
expect Collected
quit
)");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_EQ(first.dumps.size(), 2u);
    // The pistol bought with no weapon chosen was the match's choice; "No Weapon" was picked instead.
    // In the fight: the backpack holds the pistol; after drawing it, the backpack is empty and gone and
    // the attack button counts the pistol's ammunition instead of fists.
    EXPECT_TRUE(Control(first.dumps[0], "BAG"));
    EXPECT_TRUE(Control(first.dumps[0], "ATTACK \xE2\x88\x9E"));
    EXPECT_FALSE(Control(first.dumps[1], "BAG"));
    EXPECT_FALSE(Control(first.dumps[1], "ATTACK \xE2\x88\x9E"));
    const nlohmann::json* attack = Control(first.dumps[1], "Attack");
    ASSERT_TRUE(attack);
    std::string ammo = attack->at("label").get<std::string>().substr(std::string("ATTACK ").size());
    EXPECT_GT(std::atoi(ammo.c_str()), 0) << "the drawn pistol's ammunition: " << attack->dump();

    int coins = 0;
    {
        SqlitePreferenceStore store(SqlitePreferenceStore::PathIn(profile));
        EXPECT_EQ(store.GetInt("Weapon0", -1), 1) << "bought and upgraded once";
        EXPECT_EQ(store.GetInt("Outfit1", -1), 0);
        EXPECT_EQ(store.GetInt("UsingOutfit", -1), 1);
        EXPECT_EQ(store.GetInt("HealPowerUps", -1), 4) << "the bought heal joined the stock at the match";
        EXPECT_EQ(store.GetInt("DailyMissionCollect0", -1), 1);
        coins = store.GetInt("UserCoin", -1);
        // 5000 + 100 (gift) - 500 - 625 - 1500 - 300 + 600 (mission), and whatever the left match paid.
        EXPECT_GE(coins, 2775);
    }

    Result second = Run("wait 1\ndump\ntap Shop\nwait 0.3\ntap Pistol\ndump\ntap Outfits\ntap Runner\nexpect Equipped\n"
                        "key Escape\nwait 1.5\ntap Missions\nwait 0.3\nexpect Collected\nquit\n");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    ASSERT_EQ(second.dumps.size(), 2u);
    EXPECT_FALSE(Control(second.dumps[0], "DAILY REWARD")) << "today's gift was taken";
    EXPECT_TRUE(Control(second.dumps[0], std::to_string(coins))) << "the coin counter reads the saved coins";
    const nlohmann::json* level = nullptr;
    for (const auto& c : second.dumps[1]["controls"])
        if (c["name"] == "Value" && c["label"] == "2") level = &c;
    EXPECT_TRUE(level) << "the pistol is at level 2: " << second.dumps[1].dump();
}

TEST_F(GameRun, AFailedTapOrExpectEndsTheRunNamingWhatIsVisible) {
    Result tap = Run("wait 0.3\ntap Collect\nwait 1\ntap Nowhere\n");
    EXPECT_EQ(tap.exitCode, UiScript::kFailed);
    EXPECT_NE(tap.output.find("no visible button 'Nowhere'; visible buttons: "), std::string::npos) << tap.output;
    EXPECT_NE(tap.output.find("SHOP"), std::string::npos);
    // A button under the daily gift's panel cannot be tapped.
    fs::remove_all(profile);
    Result covered = Run("wait 0.3\ntap Shop\n");
    EXPECT_EQ(covered.exitCode, UiScript::kFailed) << covered.output;
    Result expect = Run("wait 0.3\nexpect Nothing like this\n");
    EXPECT_EQ(expect.exitCode, UiScript::kFailed);
    EXPECT_NE(expect.output.find("nothing visible shows 'Nothing like this'"), std::string::npos);
    Result bad = Run("wiat 1\n");
    EXPECT_EQ(bad.exitCode, 2);
}

}  // namespace
}  // namespace rf::test
