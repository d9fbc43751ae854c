#pragma once
// The coin counter. The match shows it in the menu and after a level and hides it during a match.
#include "engine/Object.h"
#include "screens/GameUI.h"

namespace rf {

class ShopCoinUI : public GameUI {
  public:
    /// The counter in the top right corner.
    Ref<GameObject> coinTopRight;

    void ShowCoinTopRight(bool flag);
};

}  // namespace rf
