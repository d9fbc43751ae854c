// Versus rounds through the game binary: the seat list and its refusals, one JSON line per round of the
// right shape, and a profile whose saved data the rounds leave as they found it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameRun.h"
#include "support/TempFolder.h"

namespace rf {
namespace {

namespace fs = std::filesystem;

using test::ReadFile;

using test::Outcome;

// Runs versus rounds in the game binary and judges them by exit code, error text and the JSON
// lines printed. Calls to Game within a test share one profile, unlike runs that each start
// afresh, so a test can save data with one run and check that a later one leaves it alone.
class VersusCommandLine : public ::testing::Test {
  protected:
    test::TempFolder folder;
    // Initialised from folder, so it must stay declared after it.
    fs::path profile = folder.path() / "profile";

    Outcome Game(const std::string& args) {
        return test::RunGame(folder, RAGFIGHT_BINARY, RAGFIGHT_DATA_DIR,
                             "--profile '" + profile.string() + "' " + args);
    }
};

TEST_F(VersusCommandLine, SeatListsThatCannotPlayAreRefusedNamingTheOption) {
    // Each pair holds the arguments and a part of the expected error text. Off seats do not count
    // as players, so "cpu,off,off" has one and is refused. With --simulate a person's seat is
    // refused, while without it at least one is required.
    const std::pair<const char*, const char*> refused[] = {
        {"--simulate 2 --versus cpu", "--versus: at least two seats"},
        {"--simulate 2 --versus cpu,off,off", "--versus: at least two seats"},
        {"--simulate 2 --versus cpu,cpu,cpu,cpu,cpu", "--versus: 5 seats named, at most 4"},
        {"--simulate 2 --versus cpu,robot", "--versus: 'robot' is no seat"},
        {"--simulate 2 --versus cpu,,cpu", "--versus: '' is no seat"},
        {"--simulate 2 --versus cpu,pad", "--versus: simulated rounds are the computer's; a 'pad' seat"},
        {"--simulate 2 --versus keys-left,keys-right", "a 'keys-left' seat needs a person"},
        {"--versus cpu,cpu", "--versus: at least one seat must be a person's"},
        {"--versus cpu,cpu --drill walk", "--versus and --drill cannot be used together"},
        {"--versus cpu,cpu --play", "--versus and --play cannot be used together"},
        {"--versus cpu,cpu --scene demo", "--versus and --scene cannot be used together"},
        {"--simulate 2 --versus cpu,cpu --first-to 4", "--first-to"},
        {"--simulate 2 --first-to 3", "--first-to: only for a versus match"},
    };
    for (const auto& [args, message] : refused) {
        SCOPED_TRACE(args);
        Outcome r = Game(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

TEST_F(VersusCommandLine, RoundsPrintOneLineEachAndLeaveTheSavedDataAsItWas) {
    // A quick-play start writes the profile's store first, so there is saved data to keep.
    ASSERT_EQ(Game("--play --frames 30").exitCode, 0);
    // Read as raw bytes for the comparison at the end. The check that it is not empty keeps a
    // missing store from matching another missing one.
    const std::string before = ReadFile(profile / "preferences.db");
    ASSERT_FALSE(before.empty());

    const int rounds = 4;
    Outcome r = Game("--simulate " + std::to_string(rounds) + " --versus cpu,off,cpu,cpu --first-to 3 --seed 3");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::istringstream lines(r.out);
    std::vector<nlohmann::json> round;
    nlohmann::json summary;
    for (std::string line; std::getline(lines, line);) {
        nlohmann::json j = nlohmann::json::parse(line);
        // The summary is told from the round lines by its key alone, so every other line counts as
        // a round.
        if (j.contains("summary"))
            summary = j["summary"];
        else
            round.push_back(j);
    }
    ASSERT_EQ(static_cast<int>(round.size()), rounds) << r.out;
    // Indexed by seat, with a slot for the off seat too. Winners 0, 2, 0 and -1 would give 2, 0,
    // 1, 0, since -1 adds to no seat.
    std::vector<int> wins(4, 0);
    for (int i = 0; i < rounds; ++i) {
        const nlohmann::json& j = round[i];
        SCOPED_TRACE(j.dump());
        EXPECT_EQ(j.at("round").get<int>(), i + 1);
        const int winner = j.at("winner").get<int>();
        EXPECT_TRUE(winner == -1 || winner == 0 || winner == 2 || winner == 3) << "seat 1 is off";
        if (winner >= 0) ++wins[winner];
        const double seconds = j.at("seconds").get<double>();
        EXPECT_GT(seconds, 0);
        EXPECT_LE(seconds, 150.5);
        // Asserted rather than expected, because the next line indexes into the array.
        ASSERT_EQ(j.at("kills").size(), 4u);
        EXPECT_EQ(j.at("kills")[1].get<int>(), 0) << "an off seat kills nobody";
        int kills = 0;
        for (const auto& k : j.at("kills")) kills += k.get<int>();
        // Three stickmen: at most two die to someone in a round.
        EXPECT_LE(kills, 2);
    }
    ASSERT_TRUE(summary.is_object()) << r.out;
    EXPECT_EQ(summary.at("rounds").get<int>(), rounds);
    // The game's own tally must equal the one counted from the round lines, seat by seat.
    EXPECT_EQ(summary.at("roundWins").get<std::vector<int>>(), wins);
    // Two separate checks: the game reports no store writes, and the file's bytes are unchanged.
    EXPECT_TRUE(summary.at("storeWrites").empty()) << summary.dump();
    EXPECT_EQ(ReadFile(profile / "preferences.db"), before) << "versus touched the saved data";
}

}  // namespace
}  // namespace rf
