// The quick-play ladder: targets and opponents' health per level, scoring, completion, and the map
// rotation across groups, against a fresh in-memory preference store per test.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/Random.h"
#include "match/Map.h"
#include "match/QuickplayMode.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/Prefs.h"
#include "progress/SavedRanges.h"

namespace rf {
namespace {

// Each test builds a QuickplayMode over a small pool of maps with chosen groups, drives it as a
// match would and reads back its points, its chosen map and the saved values. ResetSessionData
// opens a match and picks its first map, EnemyDie adds points, and NextMap moves on to the next
// wave without clearing them. The mode reads and writes its level and last played group through
// the process-wide preferences, so the store must be installed before a mode is used. Seeding the
// global random generator makes the shuffles repeatable.
class QuickPlay : public ::testing::Test {
  protected:
    MemoryPreferenceStore store;
    // Owns the maps behind the raw pointers that Pool hands out. Holding them by unique_ptr keeps
    // their addresses fixed when this vector grows, and they last until the test has finished with
    // its mode.
    std::vector<std::unique_ptr<Map>> maps;

    void SetUp() override {
        SetPrefs(&store);
        Random::Global().Seed(7);
    }
    // The preferences hold a pointer to this fixture's store, so it is withdrawn before the store
    // is destroyed.
    void TearDown() override { SetPrefs(nullptr); }

    /// A pool of maps given as (id, backgroundID) pairs.
    std::vector<const Map*> Pool(std::vector<std::pair<int, int>> idsAndBackgrounds) {
        std::vector<const Map*> pool;
        for (auto [id, bg] : idsAndBackgrounds) {
            maps.push_back(std::make_unique<Map>());
            maps.back()->id = id;
            maps.back()->backgroundID = bg;
            pool.push_back(maps.back().get());
        }
        return pool;
    }
    int GroupOf(const QuickplayMode& q, int mapID) {
        for (auto& d : q.levelByGroup)
            if (d.levelID == mapID) return d.groupID;
        // A value that matches no group used here and also differs from -1, the mark for "never
        // played", so an unlisted map makes a comparison fail.
        return -100;
    }
};

TEST_F(QuickPlay, TargetAndEnemyHealthGrowWithTheSavedLevel) {
    QuickplayMode q(Pool({{0, 0}}));
    struct Row {
        int level;
        float target, enemyHealth;
    };
    // The figures follow 100 x 1.05^level for the target and 100 x 1.01^level for the health:
    // level 9 gives 155.13 and 109.37. The tolerance of 0.006 covers the rounding to two decimals
    // plus a little float error.
    for (Row r : {Row{0, 100, 100}, Row{9, 155.13f, 109.37f}, Row{23, 307.15f, 125.72f}}) {
        q.SetLevel(r.level);
        // The default of -1 tells a stored level 0 from a missing key.
        EXPECT_EQ(store.GetInt("QuickPlayLevel", -1), r.level);
        EXPECT_NEAR(q.GetLevelTarget(), r.target, 0.006f) << "level " << r.level;
        EXPECT_NEAR(q.GetLevelEnemyHealth(), r.enemyHealth, 0.006f) << "level " << r.level;
    }
    EXPECT_EQ(q.GetPlayerBaseHealth(), 150);
}

TEST_F(QuickPlay, FreshInstallStartsAtLevelZeroNeverPlayed) {
    QuickplayMode q(Pool({{0, 0}}));
    EXPECT_EQ(q.Level(), 0);
    EXPECT_EQ(q.LastPlayedGroup(), -1);
    EXPECT_FLOAT_EQ(q.GetLevelTarget(), 100);
}

TEST_F(QuickPlay, WavesNeededToCompleteALevel) {
    struct Case {
        int level;
        std::vector<bool> firstWave, secondWave;  // each death: killed by the player?
        bool afterFirst, afterSecond;
    };
    const std::vector<Case> cases = {
        {0, {false, false, false}, {}, true, true},                      // 150 against 100
        {0, {false, false}, {}, true, true},                             // exactly 100: reached
        {9, {false, false, false}, {false, false, false}, false, true},  // 150, then 300, against 155.13
        {23, {true, true, true}, {false}, false, true},                  // 300, then 350, against 307.15
        {22, {true, true, true}, {}, true, true},                        // 300 against 292.53
    };
    for (const Case& c : cases) {
        QuickplayMode q(Pool({{0, 0}}));
        q.SetLevel(c.level);
        q.ResetSessionData();
        // A kill by the player is worth 100 points and any other death 50, so three deaths give
        // 300 or 150. Reaching the target exactly is enough, as the second case shows.
        for (bool kill : c.firstWave) q.EnemyDie(kill);
        EXPECT_EQ(q.IsCompleted(), c.afterFirst) << "level " << c.level << " after " << q.currentLevelPoint;
        q.NextMap();  // points carry over between waves
        for (bool kill : c.secondWave) q.EnemyDie(kill);
        EXPECT_EQ(q.IsCompleted(), c.afterSecond) << "level " << c.level << " after " << q.currentLevelPoint;
    }
}

TEST_F(QuickPlay, PointChangesAreAnnouncedButAResetIsNot) {
    QuickplayMode q(Pool({{0, 0}}));
    q.SetLevel(9);
    std::vector<std::pair<float, float>> seen;
    q.OnLevelPointChange.Add(this, [&](float c, float t) { seen.push_back({c, t}); });
    q.EnemyDie(true);
    q.EnemyDie(false);
    ASSERT_EQ(seen.size(), 2u);
    // Listeners receive the running total and the target, not the gain: 100 after the player's
    // kill, then 150 after the other death.
    EXPECT_FLOAT_EQ(seen[0].first, 100);
    EXPECT_FLOAT_EQ(seen[1].first, 150);
    EXPECT_NEAR(seen[1].second, 155.13f, 0.006f);
    q.ResetSessionData();
    EXPECT_EQ(q.currentLevelPoint, 0);
    EXPECT_EQ(seen.size(), 2u);
    q.OnLevelPointChange.Remove(this);
    q.SetCurrentLevelPoint(5);  // no listeners: nothing to raise, nothing breaks
    EXPECT_EQ(q.CurrentLevelPoint(), 5);
}

TEST_F(QuickPlay, GroupsFollowFirstAppearanceAndEveryMapIsListed) {
    QuickplayMode q(Pool({{0, 0}, {1, 0}, {2, 1}, {3, 2}, {7, 1}}));
    EXPECT_EQ(q.playingGroup, (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(q.levelByGroup.size(), 5u);
    // Map 7 comes last in the pool but shares group 1 with map 2, so it adds an entry to the map
    // list and none to the group list.
    EXPECT_EQ(q.levelByGroup[4].groupID, 1);
    EXPECT_EQ(q.levelByGroup[4].levelID, 7);
}

TEST_F(QuickPlay, TwoGroupsAlternateStartingAwayFromTheLastPlayed) {
    // Group 4 (maps 10, 11) and group 2 (map 20); the last match ended in group 4.
    for (int seed = 1; seed <= 20; ++seed) {
        Random::Global().Seed(seed);
        QuickplayMode q(Pool({{10, 4}, {20, 2}, {11, 4}}));
        q.SetLastPlayedGroup(4);
        q.ResetSessionData();
        // With group 4 barred from opening, group 2 is the one choice left and map 20 its one map,
        // so the result holds for any shuffle. The reset also saves the group it opened, before
        // any wave is played.
        EXPECT_EQ(q.currentMapID, 20) << "seed " << seed;
        EXPECT_EQ(q.mapCount, 0);
        EXPECT_EQ(store.GetInt("LastPlayedGroup", -1), 2);
        std::vector<int> groups;
        for (int wave = 0; wave < 4; ++wave) {
            q.NextMap();
            groups.push_back(GroupOf(q, q.currentMapID));
        }
        EXPECT_EQ(groups, (std::vector<int>{4, 2, 4, 2})) << "seed " << seed;
        // The opening map is not counted, so four calls to NextMap give four.
        EXPECT_EQ(q.mapCount, 4);
    }
}

TEST_F(QuickPlay, RotationVisitsEveryGroupOncePerRound) {
    // The worked example: groups 0, 1 and 2; whatever the shuffle, a match never opens in the last
    // played group and the groups come round in a fixed cycle.
    for (int seed = 1; seed <= 30; ++seed) {
        Random::Global().Seed(seed);
        QuickplayMode q(Pool({{0, 0}, {1, 0}, {2, 1}, {3, 2}}));
        q.SetLastPlayedGroup(2);
        q.ResetSessionData();
        std::vector<int> groups{GroupOf(q, q.currentMapID)};
        for (int wave = 0; wave < 5; ++wave) {
            q.NextMap();
            groups.push_back(GroupOf(q, q.currentMapID));
        }
        EXPECT_NE(groups[0], 2) << "seed " << seed;
        // The first three waves must be a permutation of the groups. The next two then repeat its
        // start, which shows that the order is not shuffled again between rounds.
        EXPECT_EQ(std::set<int>(groups.begin(), groups.begin() + 3), (std::set<int>{0, 1, 2}));
        EXPECT_EQ(groups[3], groups[0]);
        EXPECT_EQ(groups[4], groups[1]);
    }
}

TEST_F(QuickPlay, ShuffleAndMapChoiceAreUniform) {
    QuickplayMode q(Pool({{0, 0}, {1, 0}, {2, 1}, {3, 2}}));
    std::map<int, int> firstGroup, mapOfGroup0;
    const int runs = 3000;
    for (int i = 0; i < runs; ++i) {
        // Needed in each run, because the reset saves the group it opens and that group could not
        // open the following match, which would skew the counts.
        q.SetLastPlayedGroup(-1);  // never played: nothing is moved
        q.ResetSessionData();
        int g = GroupOf(q, q.currentMapID);
        ++firstGroup[g];
        if (g == 0) ++mapOfGroup0[q.currentMapID];
    }
    // About 1000 of the 3000 runs should open in each group, with a standard deviation near 26, so
    // 120 is a wide margin. Group 0 then splits into about 500 per map, with a deviation near 16
    // against the allowed 90.
    for (int g = 0; g < 3; ++g) EXPECT_NEAR(firstGroup[g], runs / 3, 120) << "group " << g;
    EXPECT_NEAR(mapOfGroup0[0], firstGroup[0] / 2, 90);
    EXPECT_NEAR(mapOfGroup0[1], firstGroup[0] / 2, 90);
}

TEST_F(QuickPlay, OneGroupPlaysOnlyItsMaps) {
    QuickplayMode q(Pool({{5, 3}, {6, 3}}));
    // The last played group is also the only one, so the rule against reopening it has to give
    // way.
    q.SetLastPlayedGroup(3);
    q.ResetSessionData();
    std::set<int> seen{q.currentMapID};
    for (int wave = 0; wave < 30; ++wave) {
        q.NextMap();
        seen.insert(q.currentMapID);
        EXPECT_EQ(q.playingGroup, std::vector<int>{3});
    }
    EXPECT_EQ(seen, (std::set<int>{5, 6}));
}

TEST_F(QuickPlay, AnEmptyPoolChoosesNoMap) {
    QuickplayMode q(Pool({}));
    q.ResetSessionData();
    EXPECT_EQ(q.currentMapID, -1);
    // With nothing to play, the reset leaves the saved group as it was.
    EXPECT_EQ(q.LastPlayedGroup(), -1);
}

}  // namespace
TEST_F(QuickPlay, TheHighestSavedLevelsStayWinnableFigures) {
    // A damaged store's level: the powers of the level stay finite, so the figures compare and convert.
    QuickplayMode q(Pool({{0, 0}}));
    for (int stored : {std::numeric_limits<int>::max(), 100'000'000, 9'999}) {
        // Writes to the store directly, so the limit has to be applied when the level is read.
        // Unlimited, 1.05^9999 would already overflow a float to infinity.
        store.SetInt("QuickPlayLevel", stored);
        EXPECT_EQ(q.Level(), saved::kQuickPlayLevel.hi) << stored;
        EXPECT_TRUE(std::isfinite(q.GetLevelTarget())) << stored;
        EXPECT_TRUE(std::isfinite(q.GetLevelEnemyHealth())) << stored;
        EXPECT_LE(q.GetLevelTarget(), 100 * saved::kMaxLevelGrowth);
    }
    // Below the cap the growth is the plain power.
    store.SetInt("QuickPlayLevel", 100);
    // 1.05^100 is about 131.5, so the target is near 13,150 and a tolerance of 1 is under 0.01
    // percent.
    EXPECT_NEAR(q.GetLevelTarget(), 100 * std::pow(1.05f, 100.0f), 1.0f);
}

}  // namespace rf
