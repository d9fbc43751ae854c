#pragma once
// Today's missions, stored per slot in the preference store. Gameplay reports progress here; the menu
// badge shows while a finished mission waits to be collected. Generating a new day's missions comes later.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Tween.h"

namespace rf {

/// Stored as an int under "DailyMissionType" + slot: never renumber.
enum class MissionType {
    Kill = 0,
    Shoot = 1,
    Win = 2,
    DealDamage = 3,
    Run = 4,
    PickUpWeapon = 5,
    Headshot = 6
};

class DailyMissionController : public Component {
  public:
    /// Missions per day (slots 0 .. missionCount-1); at most the seven types.
    int missionCount = 3;
    /// The menu badge that signals a collectable mission.
    Ref<TweenScale> tweener;

    /// Adds `amount` to the first of today's missions of `type` that is not finished yet.
    void AddMissionProgress(MissionType type, float amount);
    /// Shows the badge while some finished mission is not collected, else hides it.
    void CheckMissions();

  private:
    static bool IsDone(int slot);
};

}  // namespace rf
