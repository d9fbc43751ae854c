#pragma once
// The daily gift's rules over the saved record (the day of the last collection and the card collected
// then). One gift per calendar day: a collection is refused unless today is later than the stored day, so
// a second tap, a late advert reward after a plain collection, or a clock set back to a day already
// served pays nothing. The calendar advances one card per collection and starts over after the last; a
// missed day does not reset it.
namespace rf {

class DailyRewardCalendar {
  public:
    DailyRewardCalendar() = delete;

    /// Today is a later day than the last collection.
    static bool IsDue();
    /// Index of the card offered today in a calendar of `length` cards: the one after the last collected,
    /// 0 after the last card (and for a record outside the calendar); 0 for an empty calendar.
    static int OfferedDay(int length);
    /// Pays `coins` for card `day` and records today, saved before it returns; false (nothing paid or
    /// written) when the gift was already taken today.
    static bool Collect(int day, int coins);
};

}  // namespace rf
