#pragma once
// The in-match weapon switcher: holds the owned weapons that may still be drawn in this wave. The buttons
// and drawing a weapon come later; the whole backpack is hidden while it holds nothing.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace rf {

class BackpackUI : public Component {
  public:
    /// The whole backpack, hidden when it holds no weapon.
    Ref<GameObject> backPackGroup;
    /// The backpack is open.
    bool show = false;
    /// Ids of the weapons still in the backpack.
    std::vector<int> backPackWeapons;

    /// Fills the backpack with the ids of the owned weapons, in catalogue order.
    void InitBackPack(const std::vector<int>& weapons);
    void SetBackPackButtons();
};

}  // namespace rf
