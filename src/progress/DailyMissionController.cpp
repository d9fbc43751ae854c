#include "progress/DailyMissionController.h"

#include "progress/PersistenData.h"

namespace rf {

bool DailyMissionController::IsDone(int slot) {
    return PersistenData::MissionAmount(slot) <= PersistenData::MissionProgress(slot);
}

void DailyMissionController::AddMissionProgress(MissionType type, float amount) {
    for (int slot = 0; slot < missionCount; ++slot) {
        if (PersistenData::MissionType(slot) != static_cast<int>(type) || IsDone(slot)) continue;
        PersistenData::SetMissionProgress(slot, PersistenData::MissionProgress(slot) + amount);
        return;
    }
}

void DailyMissionController::CheckMissions() {
    TweenScale* badge = tweener.Get();
    if (!badge) return;
    for (int slot = 0; slot < missionCount; ++slot) {
        if (IsDone(slot) && !PersistenData::MissionCollected(slot)) {
            badge->gameObject().SetActive(true);
            badge->PlayForward();
            return;
        }
    }
    badge->gameObject().SetActive(false);
}

}  // namespace rf
