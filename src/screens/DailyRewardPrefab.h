#pragma once
// One day card of the daily gift.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace rf {

class Image;
class Text;

class DailyRewardPrefab : public Component {
  public:
    Ref<Text> lbDay, lbAmount;
    /// The card's background; today's card takes todayColor, the others otherColor.
    Ref<Image> background;
    Color todayColor{1, 0.8f, 0.2f, 1}, otherColor{0.78f, 0.82f, 0.92f, 1};

    /// Card `day` (from 1) of a calendar in which `today` (from 1) is offered: earlier days read "Rewarded",
    /// today reads "Today", later days their number, all others "+" and the amount.
    void SetItem(int amount, int day, int today);
};

}  // namespace rf
