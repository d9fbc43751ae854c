#pragma once
// The mission screen: one row per slot of today's missions.
#include <vector>

#include "engine/Object.h"
#include "screens/GameUI.h"

namespace rf {

class MatchControl;

class Button;
class DailyMissionController;
class DailyMissionPrefab;

class DailyMissionUI : public GameUI {
  public:
    /// The match these controls drive; the match controller of the scene hands itself over when it wakes.
    Ref<MatchControl> match;
    Ref<DailyMissionController> controller;
    /// Rows, at least as many as there are slots; rows beyond the slots are hidden.
    std::vector<Ref<DailyMissionPrefab>> items;
    Ref<Button> closeButton;

    void ShowPanel();
    /// Hides the screen and goes back to the menu.
    void HidePanel();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace rf
