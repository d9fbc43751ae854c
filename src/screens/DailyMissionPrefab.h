#pragma once
// One row of the mission screen: what to do, the coins it pays and the progress; tapping a finished row
// collects it.
#include "engine/Component.h"
#include "engine/Object.h"

namespace rf {

class Button;
class DailyMissionController;
class Mission;
class Text;

class DailyMissionPrefab : public Component {
  public:
    Ref<Text> missionDesc, missionReward, missionProgress;
    /// The slot shown.
    int misionOrder = 0;
    Ref<DailyMissionController> controller;
    Ref<Button> button;

    void SetItem(const Mission& mission, DailyMissionController* controller);
    /// The row's tap: collects a finished mission once.
    void CollectPrize();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace rf
