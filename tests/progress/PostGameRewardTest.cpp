// The coins a finished level pays, from the level, the result and the player's statistics.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "progress/PostGameReward.h"

namespace rf::test {
namespace {

// Runs PostGameReward::Compute over two sets of input and checks the coins it returns. The table
// test compares each part, the total and the shown damage with exact figures. The extremes test
// has no exact figures and checks only that payments stay at zero or above.
struct RewardCase {
    const char* what;
    int level;
    bool win;
    int kills;
    float damage;
    int headShots;
    int levelCoins, killCoins, damageCoins, headshotCoins, total, damageShown;
};

TEST(PostGameReward, PaysByTheTable) {
    // The level 9 row fits rewards that grow 1% a level: 5 kills x 100 x 1.01^9 = 546.8, paid as
    // 547. A loss pays no level coins and half of the rest, so 99 damage at level 0 gives 99 x 0.5
    // x 0.5 = 24.75, paid as 25.
    const RewardCase cases[] = {
        {"level 0 won, 3 kills, 250.4 damage, 1 headshot", 0, true, 3, 250.4f, 1, 25, 300, 125, 20, 470, 250},
        {"level 9 won, 5 kills, 1000 damage, 2 headshots", 9, true, 5, 1000, 2, 250, 547, 547, 44, 1388,
         1000},
        {"level 0 lost, 2 kills, 99 damage", 0, false, 2, 99, 0, 0, 100, 25, 0, 125, 99},
        {"damage 1.0 pays N(0.5) = 0", 0, true, 1, 1.0f, 0, 25, 100, 0, 0, 125, 1},
        {"damage 3.0 pays N(1.5) = 2", 0, true, 1, 3.0f, 0, 25, 100, 2, 0, 127, 3},
        {"damage 2.5 is shown as 2", 0, true, 0, 2.5f, 0, 25, 0, 1, 0, 26, 2},
        {"a lost level with nothing done pays 0", 4, false, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"level 23 lost: half of the grown rewards", 23, false, 1, 100, 1, 0, 63, 31, 13, 107, 100},
    };
    for (const RewardCase& c : cases) {
        const PostGameReward r = PostGameReward::Compute(c.level, c.win, c.kills, c.damage, c.headShots);
        EXPECT_EQ(r.levelCoins, c.levelCoins) << c.what;
        EXPECT_EQ(r.killCoins, c.killCoins) << c.what;
        EXPECT_EQ(r.damageCoins, c.damageCoins) << c.what;
        EXPECT_EQ(r.headshotCoins, c.headshotCoins) << c.what;
        EXPECT_EQ(r.total, c.total) << c.what;
        EXPECT_EQ(r.damageShown, c.damageShown) << c.what;
    }
}

}  // namespace
}  // namespace rf::test

namespace rf::test {

TEST(PostGameReward, ExtremeStatisticsPayAnIntWithoutOverflow) {
    constexpr int kMax = std::numeric_limits<int>::max();
    const float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        int level, kills;
        float damage;
        int headShots;
    };
    // At level 9999, 1.01^9999 is already past the largest float, so growth can become infinite
    // well before the level reaches kMax.
    for (Case c : {Case{kMax, kMax, kInf, kMax}, Case{kMax, 0, 0, 0}, Case{9999, 5, 1000, 2},
                   Case{0, kMax, std::nanf(""), kMax}, Case{kMax, -5, -kInf, -5}}) {
        for (bool win : {true, false}) {
            SCOPED_TRACE(std::to_string(c.level) + (win ? " won" : " lost"));
            PostGameReward r = PostGameReward::Compute(c.level, win, c.kills, c.damage, c.headShots);
            // Each part is held at int's ends; the total never wraps round to a negative payment.
            if (c.kills >= 0 && c.headShots >= 0 && !(c.damage < 0)) {
                // NaN is not below zero, so the NaN case is checked here too; only the case with
                // negative statistics is left out.
                EXPECT_GE(r.total, 0);
            }
            EXPECT_GE(r.levelCoins, 0);
        }
    }
}

}  // namespace rf::test
