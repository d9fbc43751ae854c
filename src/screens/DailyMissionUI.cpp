/*
 * Fills the mission rows from today's slots each time the panel is shown, and returns to the menu
 * when it is closed. Row i always shows slot i, so the order of items is the order of the
 * missions.
 */
#include "screens/DailyMissionUI.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/ui/Button.h"
#include "progress/DailyMissionController.h"
#include "screens/DailyMissionPrefab.h"
#include "match/MatchControl.h"

namespace rf {

void DailyMissionUI::Awake() {
    if (Button* b = closeButton.Get()) b->onClick.Add(this, [this] { HidePanel(); });
}

void DailyMissionUI::OnDestroy() {
    if (Button* b = closeButton.Get()) b->onClick.Remove(this);
}

void DailyMissionUI::ShowPanel() {
    Show();
    // The controller is looked up on first use and kept; without one there are 0 slots and every
    // row is hidden.
    if (!controller) {
        auto found = Runtime::Current().scene().FindObjectsOfType<DailyMissionController>();
        if (!found.empty()) controller.Reset(found.front());
    }
    DailyMissionController* c = controller.Get();
    size_t slots = c ? c->todayMissions.size() : 0;
    // Missions past the last row are not shown, only warned about.
    if (items.size() < slots) log::Warning("mission screen: {} rows for {} missions", items.size(), slots);
    for (size_t i = 0; i < items.size(); ++i) {
        DailyMissionPrefab* row = items[i].Get();
        if (!row) continue;
        row->gameObject().SetActive(i < slots);
        if (i < slots) row->SetItem(c->todayMissions[i], c);
    }
}

void DailyMissionUI::HidePanel() {
    Hide();
    if (MatchControl* m = match.Get()) m->LoadMenu(false);
}

}  // namespace rf
