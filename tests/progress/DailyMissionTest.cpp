// Daily missions: generation per calendar day, the targets and rewards of each type, progress, the
// finished and collected guards, collection and the menu badge.
#include <gtest/gtest.h>

#include <set>

#include "engine/Random.h"
#include "engine/Tween.h"
#include "platform/os/Clock.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/Prefs.h"
#include "progress/DailyMissionController.h"
#include "progress/PersistenData.h"
#include "support/KilledChild.h"
#include "support/RuntimeFixture.h"
#include "support/TempFolder.h"

namespace rf::test {
namespace {

// Runs a DailyMissionController against an in-memory preference store and a clock the tests move
// by hand. The mission slots and the mission day live in that store, so tests prepare them through
// PersistenData and read results back through Mission, which looks a slot up by index. RefreshDay
// is the hinge: it reopens the stored slots unless the clock's day is later than the stored one,
// in which case it draws a new set. A test that prepares its own slots must therefore also store
// the clock's day before refreshing. The last test works without the fixture and reads the result
// back from an SQLite store.
class DailyMissions : public RuntimeTest {
  protected:
    MemoryPreferenceStore prefs;
    FixedClock clock{LocalDateTime{2024, 3, 7, 9, 0, 0}};
    DailyMissionController* controller = nullptr;
    TweenScale* badge = nullptr;

    void SetUp() override {
        // The store, the clock and the seed are in place before the controller exists, so its
        // reads and draws use the test's data. The fixed seed makes the draws the same on each
        // run.
        SetPrefs(&prefs);
        SetClock(&clock);
        Random::Global().Seed(7);
        controller = scene().CreateObject("Missions")->AddComponent<DailyMissionController>();
        GameObject* b = scene().CreateObject("Badge");
        badge = b->AddComponent<TweenScale>();
        // The controller is given the badge here, which lets a test read the badge's visibility
        // from the object's active flag.
        controller->tweener = badge;
    }
    void TearDown() override {
        // Both globals point at members of this fixture, so they are cleared before those members
        // are destroyed.
        SetPrefs(nullptr);
        SetClock(nullptr);
    }
    void SetDay(int y, int m, int d) { clock.Set({y, m, d, 9, 0, 0}); }
    /// Writes slot 0 as a mission of `type` with `target`, as a stored day's mission.
    void StoreMission(int slot, MissionType type, float target, float progress = 0) {
        // The mission day is left alone here. Without a matching SetMissionDay, the next
        // RefreshDay would draw over the slot.
        PersistenData::SetMissionType(slot, static_cast<int>(type));
        PersistenData::SetMissionAmount(slot, target);
        PersistenData::SetMissionProgress(slot, progress);
        PersistenData::SetMissionCollected(slot, false);
    }
};

TEST_F(DailyMissions, FirstRunDrawsMissionsOfDifferentTypesWithinEachTypesRange) {
    // Many days, so every type is drawn several times.
    controller->missionCount = 7;
    // Each date is later than the one stored by the round before, so each RefreshDay draws again.
    for (int day = 1; day <= 28; ++day) {
        SetDay(2024, 2, day);
        controller->RefreshDay();
        EXPECT_EQ(PersistenData::MissionDay(), (CalendarDate{2024, 2, day}));
        ASSERT_EQ(controller->todayMissions.size(), 7u);
        std::set<int> types;
        for (const Mission& m : controller->todayMissions) {
            types.insert(m.IntType());
            const MissionRule* rule = Mission::RuleOf(m.type);
            // An assertion rather than an expectation, because the rule is dereferenced below.
            ASSERT_TRUE(rule);
            int target = static_cast<int>(m.Amount());
            // A target is a whole draw times drawScale, with minDraw included and maxDraw
            // excluded. A rule of 2 to 5 with scale 100 would allow 200, 300 and 400, but not 500.
            EXPECT_EQ(target % rule->drawScale, 0);
            EXPECT_GE(target, rule->minDraw * rule->drawScale) << m.Description();
            EXPECT_LT(target, rule->maxDraw * rule->drawScale) << m.Description();
            EXPECT_EQ(m.CurrentProgress(), 0);
            EXPECT_FALSE(m.Collected());
        }
        EXPECT_EQ(types.size(), 7u) << "a day's missions are all of different types";
    }
}

TEST_F(DailyMissions, SameDayOrAClockSetBackReopensTheStoredMissionsWithTheirProgress) {
    controller->RefreshDay();
    controller->todayMissions[1].SetCurrentProgress(3);
    float target = controller->todayMissions[1].Amount();
    int type = controller->todayMissions[1].IntType();
    // The same day late in the evening, an earlier day of the month, and a date whose month and
    // day are higher but whose year is lower. The last one fails if the year is not compared
    // first.
    for (LocalDateTime t : {LocalDateTime{2024, 3, 7, 23, 59, 0}, LocalDateTime{2024, 3, 1, 9, 0, 0},
                            LocalDateTime{2023, 12, 31, 9, 0, 0}}) {
        clock.Set(t);
        controller->RefreshDay();
        EXPECT_EQ(controller->todayMissions[1].Amount(), target);
        EXPECT_EQ(controller->todayMissions[1].IntType(), type);
        EXPECT_EQ(controller->todayMissions[1].CurrentProgress(), 3);
        // The stored day must not follow the clock backwards, or returning to 7 March would count
        // as a new day and wipe the progress.
        EXPECT_EQ(PersistenData::MissionDay(), (CalendarDate{2024, 3, 7}));
    }
    SetDay(2024, 3, 8);
    controller->RefreshDay();
    // Progress is what tells the sets apart, since a new draw could repeat the type or the target
    // by chance.
    EXPECT_EQ(controller->todayMissions[1].CurrentProgress(), 0) << "a later day draws a fresh set";
}

TEST_F(DailyMissions, MoreSlotsThanTypesAreCutToTheTypes) {
    // A day's missions must differ in type and there are seven types, so twelve slots cannot be
    // filled.
    controller->missionCount = 12;
    controller->RefreshDay();
    EXPECT_EQ(controller->todayMissions.size(), 7u);
}

TEST_F(DailyMissions, DescriptionsAndRewardsPerType) {
    // The rewards follow a rate per unit: 50 a kill, 1.5 a bullet, 150 a level, 0.12 a point of
    // damage, 0.5 a unit moved, 30 a weapon and 25 a headshot. The run target of 1800.5 shows that
    // the text drops the fraction, and the reward is the whole number 900.
    struct Case {
        MissionType type;
        float target;
        const char* text;
        int reward;
    } cases[] = {
        {MissionType::Kill, 18, "Kill 18 enemies", 900},
        {MissionType::Shoot, 500, "Shoot 500 bullets", 750},
        {MissionType::Win, 11, "Completed 11 levels", 1650},
        {MissionType::DealDamage, 6000, "Deal 6000 damage", 720},
        {MissionType::Run, 1800.5f, "Move 1800 units", 900},
        {MissionType::PickUpWeapon, 15, "Pickup 15 weapons", 450},
        {MissionType::Headshot, 59, "Perform 59 headshots", 1475},
    };
    for (const Case& c : cases) {
        StoreMission(0, c.type, c.target);
        Mission m(0);
        EXPECT_EQ(m.Description(), c.text);
        EXPECT_EQ(m.Reward(), c.reward) << c.text;
    }
    // 42 is no mission type. The slot still holds the headshot target of 59, so the zero reward
    // comes from the type and not from an empty target.
    PersistenData::SetMissionType(0, 42);
    EXPECT_EQ(Mission(0).Description(), "");
    EXPECT_EQ(Mission(0).Reward(), 0);
}

TEST_F(DailyMissions, ProgressGoesToTheFirstUnfinishedMissionOfItsTypeAndStopsAtTheTarget) {
    controller->missionCount = 3;
    StoreMission(0, MissionType::Kill, 2);
    StoreMission(1, MissionType::Shoot, 400);
    StoreMission(2, MissionType::Run, 1800);
    // Matches the fixture's clock, so RefreshDay keeps the three slots stored above.
    PersistenData::SetMissionDay({2024, 3, 7});
    controller->RefreshDay();

    controller->AddMissionProgress(MissionType::Kill, 1);
    controller->AddMissionProgress(MissionType::Kill, 1);
    controller->AddMissionProgress(MissionType::Kill, 1);
    EXPECT_EQ(Mission(0).CurrentProgress(), 2) << "a finished mission gets no more progress";
    EXPECT_TRUE(Mission(0).IsDone());
    // 5 units per second at 60 frames a second is 1/50 of a unit per frame.
    for (int i = 0; i < 60; ++i) controller->AddMissionProgress(MissionType::Run, 5.0f / 250.0f);
    // 60 steps of 0.02 make 1.2. The tolerance allows for rounding in the repeated float
    // additions.
    EXPECT_NEAR(Mission(2).CurrentProgress(), 1.2f, 1e-4);
    controller->AddMissionProgress(MissionType::Headshot, 1);  // no such mission today
    // Progress without a matching mission is dropped and does not spill into another slot.
    EXPECT_EQ(Mission(1).CurrentProgress(), 0);
}

TEST_F(DailyMissions, ASlotNeverGeneratedIsNeverFinishedNorCollectable) {
    // A fresh store: target 0, progress 0. Before, such a slot counted as finished and took no progress.
    PersistenData::SetMissionDay({2024, 3, 7});
    controller->RefreshDay();
    for (const Mission& m : controller->todayMissions) {
        EXPECT_FALSE(m.IsDone());
        // The mission itself refuses the mark, so the rule holds even for a caller that bypasses
        // CollectPrize.
        EXPECT_FALSE(m.SetCollected(true));
        EXPECT_FALSE(m.Collected());
    }
    EXPECT_FALSE(controller->CollectPrize(0));
    EXPECT_EQ(PersistenData::Coin(), 0);
}

TEST_F(DailyMissions, CollectingPaysOnceOnlyForAFinishedMissionAndKeepsTheBadgeInStep) {
    controller->missionCount = 2;
    // Slot 0 stands at 100 of 6000 and slot 1 at 500 of 500, so exactly one prize can be
    // collected.
    StoreMission(0, MissionType::DealDamage, 6000, 100);
    StoreMission(1, MissionType::Shoot, 500, 500);
    PersistenData::SetMissionDay({2024, 3, 7});
    controller->RefreshDay();
    PersistenData::SetCoin(10);

    controller->CheckMissions();
    EXPECT_TRUE(badge->gameObject().activeSelf());
    EXPECT_FALSE(controller->CollectPrize(0)) << "unfinished";
    EXPECT_TRUE(controller->CollectPrize(1));
    // 10 coins plus 750 for 500 bullets at 1.5 each.
    EXPECT_EQ(PersistenData::Coin(), 760);
    EXPECT_TRUE(Mission(1).Collected());
    // CollectPrize updates the badge itself, as CheckMissions is not called again. The unfinished
    // slot 0 does not keep it showing.
    EXPECT_FALSE(badge->gameObject().activeSelf());
    EXPECT_FALSE(controller->CollectPrize(1)) << "already collected";
    EXPECT_EQ(PersistenData::Coin(), 760);
    // Just below the range, the first index past the two slots, and one far outside.
    for (int bad : {-1, 2, 99}) EXPECT_FALSE(controller->CollectPrize(bad)) << bad;
}

TEST(DailyMissionSaving, ACollectedRewardIsOnDiskWhenCollectingReturns) {
    TempFolder folder;
    FixedClock clock{LocalDateTime{2024, 3, 7, 9, 0, 0}};
    SetClock(&clock);
    bool killed = RunAndKill(folder.path().string(), [] {
        Runtime runtime;
        auto* c = runtime.scene().CreateObject("Missions")->AddComponent<DailyMissionController>();
        c->missionCount = 1;
        // The stored day equals the clock's, so RefreshDay keeps the finished mission instead of
        // drawing over it.
        PersistenData::SetMissionDay({2024, 3, 7});
        PersistenData::SetMissionType(0, static_cast<int>(MissionType::Kill));
        PersistenData::SetMissionAmount(0, 18);
        PersistenData::SetMissionProgress(0, 18);
        c->RefreshDay();
        c->CollectPrize(0);
    });
    // Cleared before the assertion, which may leave the test early while the global still points
    // at the local clock.
    SetClock(nullptr);
    ASSERT_TRUE(killed);
    SqlitePreferenceStore store(SqlitePreferenceStore::PathIn(folder.path().string()));
    // 18 kills at 50 coins each. The fallback of -1 tells a missing key from a stored zero.
    EXPECT_EQ(store.GetInt("UserCoin", -1), 900);
    EXPECT_EQ(store.GetInt("DailyMissionCollect0", -1), 1);
}

}  // namespace
}  // namespace rf::test
