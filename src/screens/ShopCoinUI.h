#pragma once
// The coin counter. It counts towards the saved balance over a few frames whenever the balance changes,
// up or down, and always ends on the value the last change announced (it hears the changes, it does not
// read the store each frame). The match shows it in the menu and after a level and hides it during a match.
#include "engine/Object.h"
#include "screens/GameUI.h"

namespace rf {

class Text;

class ShopCoinUI : public GameUI {
  public:
    Ref<Text> lbCoin;
    /// The counter in the top right corner.
    Ref<GameObject> coinTopRight;
    /// The value on display.
    int currentCoinShow = 0;
    /// Step per frame towards the saved value.
    int currentAdd = 0;
    /// The balance the counter heads for: read once at the start, then as each change announces it.
    int targetCoin = 0;

    void ShowCoin();
    void ShowCoinTopRight(bool flag);
    /// Listener of the coin balance.
    void OnChangeCoin(int coin);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace rf
