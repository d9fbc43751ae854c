/*
 * Shows one mission in a row and lets a tap collect its reward. SetItem copies the mission's texts
 * and remembers its slot and controller; CollectPrize later hands that slot to the controller,
 * which decides whether anything is paid.
 */
#include "screens/DailyMissionPrefab.h"

#include <string>

#include "engine/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/DailyMissionController.h"

namespace rf {

namespace {
const Color kCollectedColor{0, 1, 0, 1};
const Color kCollectColor{1, 0.9176471f, 0, 1};
}  // namespace

void DailyMissionPrefab::Awake() {
    if (Button* b = button.Get()) b->onClick.Add(this, [this] { CollectPrize(); });
}

void DailyMissionPrefab::OnDestroy() {
    if (Button* b = button.Get()) b->onClick.Remove(this);
}

void DailyMissionPrefab::SetItem(const Mission& mission, DailyMissionController* c) {
    controller.Reset(c);
    // Kept because the tap identifies the mission by this number; the mission object itself is not
    // held.
    misionOrder = mission.missionOrder;
    if (Text* t = missionDesc.Get()) t->text = mission.Description();
    if (Text* t = missionReward.Get()) t->text = std::to_string(mission.Reward());
    Text* progress = missionProgress.Get();
    if (!progress) return;
    if (mission.IsDone()) {
        progress->text = mission.Collected() ? "Collected" : "Collect Reward";
        progress->color = mission.Collected() ? kCollectedColor : kCollectColor;
    } else {
        // Progress and target are rounded to whole numbers for display, so 2.5 of 10 reads "2/10".
        progress->text = std::to_string(RoundHalfEven(mission.CurrentProgress())) + "/" +
                         std::to_string(RoundHalfEven(mission.Amount()));
    }
}

void DailyMissionPrefab::CollectPrize() {
    DailyMissionController* c = controller.Get();
    // A refused collection, or a tap before SetItem has run, leaves the label as it was. On
    // success the label is changed here, without another SetItem.
    if (!c || !c->CollectPrize(misionOrder)) return;
    if (Text* t = missionProgress.Get()) {
        t->text = "Collected";
        t->color = kCollectedColor;
    }
}

}  // namespace rf
