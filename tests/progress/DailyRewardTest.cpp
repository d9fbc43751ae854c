// The daily gift calendar: which card is offered, one gift per calendar day whatever the clock does,
// wrapping after the last card, missed days, and saving before the collection returns.
#include <gtest/gtest.h>

#include "platform/os/Clock.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "progress/DailyRewardCalendar.h"
#include "progress/PersistenData.h"
#include "support/KilledChild.h"
#include "support/TempFolder.h"

namespace rf::test {
namespace {

// Exercises the static DailyRewardCalendar over an in-memory store and a settable clock. One saved
// record, holding the day of the last gift and the index of its card, decides everything: IsDue
// compares its day with the clock, OfferedDay steps to the next card, and Collect pays the coins
// and rewrites the record. Card indices start at 0, and the caller supplies the calendar's length
// and the amount to pay.
class DailyReward : public ::testing::Test {
  protected:
    MemoryPreferenceStore prefs;
    FixedClock clock{LocalDateTime{2024, 3, 4, 9, 0, 0}};  // a Monday
    void SetUp() override {
        SetPrefs(&prefs);
        SetClock(&clock);
    }
    void TearDown() override {
        SetPrefs(nullptr);
        SetClock(nullptr);
    }
    void SetDay(int y, int m, int d) { clock.Set({y, m, d, 9, 0, 0}); }
};

TEST_F(DailyReward, AFreshInstallOffersTheFirstCard) {
    EXPECT_TRUE(DailyRewardCalendar::IsDue());
    EXPECT_EQ(DailyRewardCalendar::OfferedDay(7), 0);
    // A calendar without cards yields index 0, so a caller must check the length before using it
    // as an index.
    EXPECT_EQ(DailyRewardCalendar::OfferedDay(0), 0);
}

TEST_F(DailyReward, OneGiftPerDayAndTheCalendarAdvancesPerCollectionNotPerDay) {
    ASSERT_TRUE(DailyRewardCalendar::Collect(0, 100));
    EXPECT_EQ(PersistenData::Coin(), 100);
    EXPECT_FALSE(DailyRewardCalendar::IsDue());
    // A second tap, or a late advert reward after the plain collection, pays nothing.
    EXPECT_FALSE(DailyRewardCalendar::Collect(0, 200));
    EXPECT_EQ(PersistenData::Coin(), 100);

    SetDay(2024, 3, 5);
    ASSERT_EQ(DailyRewardCalendar::OfferedDay(7), 1);
    ASSERT_TRUE(DailyRewardCalendar::Collect(1, 150));
    SetDay(2024, 3, 6);
    ASSERT_TRUE(DailyRewardCalendar::Collect(DailyRewardCalendar::OfferedDay(7), 200));
    // Card 3 on Wednesday, then nothing until Friday: Friday offers card 4.
    SetDay(2024, 3, 8);
    // The last index collected was 2, so index 3 is next, which is the fourth card. The missed
    // Thursday costs no card.
    EXPECT_EQ(DailyRewardCalendar::OfferedDay(7), 3);
    // 100 + 150 + 200.
    EXPECT_EQ(PersistenData::Coin(), 450);
}

TEST_F(DailyReward, AfterTheLastCardOrAnOutOfRangeRecordTheCalendarStartsOver) {
    // The next index is stored + 1 while that stays below the length: 5 of 7 gives 6, but 6 of 7
    // would give 7 and starts over at 0. A stored 6 with only 3 cards also starts over.
    struct Case {
        int stored, length, offered;
    } cases[] = {{6, 7, 0}, {5, 7, 6}, {6, 3, 0}, {2, 3, 0}, {40, 7, 0}, {-1, 7, 0}, {1, 0, 0}};
    for (const Case& c : cases) {
        SetDay(2024, 3, 1);
        // Saving stamps the record with the clock's day, so the date then moves on by one to make
        // a gift due.
        PersistenData::SaveRewardProgress(c.stored);
        SetDay(2024, 3, 2);
        EXPECT_EQ(DailyRewardCalendar::OfferedDay(c.length), c.offered)
            << "stored " << c.stored << ", " << c.length << " cards";
    }
}

TEST_F(DailyReward, AClockSetBackOffersNothingUntilTheStoredDayHasPassed) {
    SetDay(2024, 3, 10);
    ASSERT_TRUE(DailyRewardCalendar::Collect(0, 100));
    // The day before, a date with a higher day number in an earlier year, and the last second of
    // the stored day itself.
    for (LocalDateTime t : {LocalDateTime{2024, 3, 9, 9, 0, 0}, LocalDateTime{2023, 3, 11, 9, 0, 0},
                            LocalDateTime{2024, 3, 10, 23, 59, 59}}) {
        clock.Set(t);
        EXPECT_FALSE(DailyRewardCalendar::IsDue());
        // Collect checks the day on its own, so a caller that skips IsDue still gets nothing.
        EXPECT_FALSE(DailyRewardCalendar::Collect(1, 100));
    }
    EXPECT_EQ(PersistenData::Coin(), 100);
    EXPECT_EQ(PersistenData::DailyRewardDay(), (CalendarDate{2024, 3, 10}));
    SetDay(2024, 3, 11);
    EXPECT_TRUE(DailyRewardCalendar::IsDue());
}

TEST(DailyRewardSaving, TheGiftIsOnDiskWhenCollectingReturns) {
    TempFolder folder;
    FixedClock clock{LocalDateTime{2024, 3, 7, 9, 0, 0}};
    SetClock(&clock);
    bool killed = RunAndKill(folder.path().string(), [] { DailyRewardCalendar::Collect(2, 300); });
    SetClock(nullptr);
    ASSERT_TRUE(killed);
    SqlitePreferenceStore store(SqlitePreferenceStore::PathIn(folder.path().string()));
    EXPECT_EQ(store.GetInt("UserCoin", -1), 300);
    // The fields are year, month, day and card index. The index is the one passed to Collect,
    // although a fresh store would offer card 0.
    EXPECT_EQ(store.GetString("DailyRewardDay", ""), "2024:3:7:2");
}

}  // namespace
}  // namespace rf::test
