// The unattended level runner behind --simulate: one line per level, with the opponents' stuck and acting
// time and their time on the outer walls' tops.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "screens/LevelSimulator.h"
#include "match/MatchFixture.h"

namespace rf::test {
namespace {

using Simulate = MatchTest;

TEST_F(Simulate, LevelLinesCarryTheOpponentsStuckAndActingSeconds) {
    LevelSimulator::Settings s;
    s.levels = 1;
    s.seed = 3;
    std::ostringstream out;
    ASSERT_EQ(LevelSimulator::Run(runtime, s, out), 0);
    std::istringstream lines(out.str());
    std::string first;
    ASSERT_TRUE(std::getline(lines, first));
    const auto j = nlohmann::json::parse(first);
    ASSERT_TRUE(j.contains("stuckSeconds")) << first;
    ASSERT_TRUE(j.contains("opponentSeconds")) << first;
    float waves = 0;
    for (float w : j["waveSeconds"]) waves += w;
    // Three opponents act through every wave's fight (less what their deaths cut short).
    EXPECT_GT(j["opponentSeconds"].get<float>(), waves) << first;
    EXPECT_LE(j["opponentSeconds"].get<float>(), 3 * (waves + 10)) << first;
    EXPECT_GE(j["stuckSeconds"].get<float>(), 0) << first;
    EXPECT_LE(j["stuckSeconds"].get<float>(), j["opponentSeconds"].get<float>()) << first;
    ASSERT_TRUE(j.contains("outerWallSeconds")) << first;
    EXPECT_GE(j["outerWallSeconds"].get<float>(), 0) << first;
    // A brief landing up there can happen; a perch of seconds (as once, out of reach for 5 s and more)
    // cannot.
    EXPECT_LE(j["outerWallSeconds"].get<float>(), 0.05f * j["opponentSeconds"].get<float>())
        << first << ": opponents perch on the outer walls";
}

}  // namespace
}  // namespace rf::test
