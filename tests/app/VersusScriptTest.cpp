// The versus screens driven from the menu by a --ui-script: seats set by taps, both keyboard halves
// played, and the first round's scoreboard reached, in the game binary itself.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

#include "support/GameRun.h"
#include "support/TempFolder.h"

namespace rf {
namespace {

TEST(VersusScript, SeatsSetByTapsPlayToTheFirstRoundsScoreboard) {
    test::TempFolder folder;
    const std::string profile = (folder.path() / "profile").string();
    // A round ends in seconds at this health, and the scoreboard stays until the script looks.
    test::Outcome r = test::RunGame(
        folder, RAGFIGHT_BINARY, RAGFIGHT_DATA_DIR,
        "--profile '" + profile + "' --size 1280x720 --tune match.versusHealth=30 --tune match.versusRoundLimit=30 "
        "--tune match.versusScoreboardTime=60 --ui-script '" RAGFIGHT_TEST_FIXTURES "/scripts/versus.uis'");
    ASSERT_EQ(r.exitCode, 0) << r.err.substr(r.err.size() > 3000 ? r.err.size() - 3000 : 0);

    // The dump after the scoreboard's expect: its title says who won, and the strip counts that win.
    std::istringstream lines(r.out);
    nlohmann::json dump;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("{\"controls\"", 0) == 0) dump = nlohmann::json::parse(line);
    ASSERT_TRUE(dump.contains("controls")) << r.out;
    std::string title;
    int stripWins = 0, boardRows = 0;
    for (const auto& c : dump["controls"]) {
        const std::string label = c["label"], name = c["name"];
        if (name == "Title") title = label;
        if (name == "Wins" && label.find(" / 5") != std::string::npos) ++boardRows;
        if (name == "Wins" && label == "1") ++stripWins;
    }
    const bool won = title.size() > 15 && title.substr(title.size() - 15) == " WINS THE ROUND";
    EXPECT_TRUE(won || title == "DRAW") << title;
    EXPECT_EQ(boardRows, 4) << "a row for each of the four seats";
    EXPECT_EQ(stripWins, won ? 1 : 0);
    EXPECT_NE(r.err.find("tap 'FIGHT!'"), std::string::npos) << "the match came from the seat screen";
}

}  // namespace
}  // namespace rf
