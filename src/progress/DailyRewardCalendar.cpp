/*
 * Applies the gift's day and card rules to the saved record, leaving payment and saving to Ledger.
 */
#include "progress/DailyRewardCalendar.h"

#include "engine/Log.h"
#include "progress/CalendarDate.h"
#include "progress/PersistenData.h"
#include "progress/Ledger.h"

namespace rf {

bool DailyRewardCalendar::IsDue() {
    return CalendarDate::Today() > PersistenData::DailyRewardDay();
}

int DailyRewardCalendar::OfferedDay(int length) {
    int next = PersistenData::DailyRewardProgress() + 1;
    // With length 7, last card 5 offers 6; after card 6, `next` is 7 and wraps to 0.
    return next >= 0 && next < length ? next : 0;
}

bool DailyRewardCalendar::Collect(int day, int coins) {
    if (!IsDue()) {
        log::Info("daily reward: today's gift was already collected");
        return false;
    }
    Ledger::CollectDailyGift(day, coins);
    return true;
}

}  // namespace rf
