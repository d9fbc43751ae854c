/*
 * Keeps the list of today's missions, replaces it when the calendar day moves on, and passes
 * progress and payment to its entries. RefreshDay fills the list; the methods that advance, check
 * or pay missions call EnsureLoaded first, so they also work before Start. CollectPrize updates
 * the badge through CheckMissions, while AddMissionProgress leaves the badge alone.
 */
#include "progress/DailyMissionController.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Random.h"
#include "platform/prefs/Prefs.h"
#include "progress/CalendarDate.h"
#include "progress/PersistenData.h"
#include "progress/Ledger.h"

namespace rf {

void DailyMissionController::Start() {
    EnsureLoaded();
}

void DailyMissionController::EnsureLoaded() {
    if (!loaded) RefreshDay();
}

void DailyMissionController::RefreshDay() {
    loaded = true;
    int slots = missionCount;
    if (slots > kMissionTypeCount || slots < 0) {
        log::Warning("daily missions: {} slots asked for; there are {} mission types", slots,
                     kMissionTypeCount);
        // More slots than types would empty the pool below before each slot had a type.
        slots = std::clamp(slots, 0, kMissionTypeCount);
    }
    todayMissions.clear();
    CalendarDate today = CalendarDate::Today();
    if (today > PersistenData::MissionDay()) {
        // The new day and its missions as one change: a kill half-way must not leave today's date over
        // yesterday's missions.
        Prefs().BeginTransaction();
        PersistenData::SetMissionDay(today);
        std::vector<MissionType> pool;
        for (int t = 0; t < kMissionTypeCount; ++t) pool.push_back(static_cast<MissionType>(t));
        for (int i = 0; i < slots; ++i) {
            int r = Random::Global().Range(0, static_cast<int>(pool.size()));
            MissionType type = pool[r];
            // Removing the drawn type keeps the day's missions different: with seven types, three
            // slots draw from 7, 6 and 5.
            pool.erase(pool.begin() + r);
            todayMissions.emplace_back(i, type);
        }
        Prefs().EndTransaction();
        Ledger::Save();
        log::Info("daily missions: {} new missions for {}-{}-{}", slots, today.year, today.month, today.day);
    } else {
        for (int i = 0; i < slots; ++i) todayMissions.emplace_back(i);
    }
}

void DailyMissionController::AddMissionProgress(MissionType type, float amount) {
    EnsureLoaded();
    for (const Mission& m : todayMissions) {
        if (m.type != type || m.IsDone()) continue;
        m.SetCurrentProgress(m.CurrentProgress() + amount);
        return;
    }
}

// Reads the list as it stands, without loading it: before the first RefreshDay it is empty and the
// answer is false.
bool DailyMissionController::HasCollectable() const {
    return std::any_of(todayMissions.begin(), todayMissions.end(),
                       [](const Mission& m) { return m.IsDone() && !m.Collected(); });
}

void DailyMissionController::CheckMissions() {
    EnsureLoaded();
    TweenScale* badge = tweener.Get();
    if (!badge) return;
    if (HasCollectable()) {
        badge->gameObject().SetActive(true);
        badge->PlayForward();
    } else {
        badge->gameObject().SetActive(false);
    }
}

bool DailyMissionController::CollectPrize(int id) {
    EnsureLoaded();
    if (id < 0 || id >= static_cast<int>(todayMissions.size())) {
        log::Warning("daily missions: no mission in slot {}", id);
        return false;
    }
    // An unfinished or already collected mission is refused here, so a second tap pays nothing and
    // leaves the badge as it is.
    if (!Ledger::CollectMission(todayMissions[id])) return false;
    CheckMissions();
    return true;
}

}  // namespace rf
