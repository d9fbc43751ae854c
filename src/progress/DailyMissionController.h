#pragma once
// Today's missions, stored per slot in the preference store. The first time the game runs on a later
// calendar day than the stored one, a fresh set of missions of different types is drawn; otherwise the
// stored ones are reopened with their progress (also when the clock was set back before the stored day,
// so a day already served never gets a second set). Gameplay reports progress here; the menu badge shows
// while a finished mission waits to be collected.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "progress/Mission.h"

namespace rf {

class DailyMissionController : public Component {
  public:
    /// Missions per day (slots 0 .. missionCount-1); more than the seven types are cut to seven.
    int missionCount = 3;
    /// The menu badge that signals a collectable mission.
    Ref<TweenScale> tweener;
    /// One entry per slot, filled before the first frame.
    std::vector<Mission> todayMissions;

    void Start() override;

    /// Draws today's missions or reopens the stored ones (see above).
    void RefreshDay();
    /// Adds `amount` to the first of today's missions of `type` that is not finished yet.
    void AddMissionProgress(MissionType type, float amount);
    /// Shows the badge while some finished mission is not collected, else hides it.
    void CheckMissions();
    /// True while some finished mission is not collected.
    bool HasCollectable() const;
    /// Pays the reward of slot `id` once it is finished and saves it before returning; false (nothing
    /// paid) for an unfinished or collected mission or a slot that does not exist.
    bool CollectPrize(int id);

  private:
    void EnsureLoaded();
    bool loaded = false;
};

}  // namespace rf
