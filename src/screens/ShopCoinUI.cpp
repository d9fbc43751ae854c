/*
 * Shows the coin balance and counts towards a new one when it changes. OnChangeCoin sets the
 * target and a step per frame, and Update walks the shown value there and stops on it.
 */
#include "screens/ShopCoinUI.h"

#include <cstdint>
#include <string>

#include "engine/GameObject.h"
#include "platform/ui/Text.h"
#include "progress/PersistenData.h"
#include "screens/ScreenTuning.h"

namespace rf {

void ShopCoinUI::Awake() {
    PersistenData::OnCoinChange.Add(this, [self = Ref<ShopCoinUI>(this)](int coin) {
        if (ShopCoinUI* s = self.Get()) s->OnChangeCoin(coin);
    });
}

void ShopCoinUI::OnDestroy() {
    PersistenData::OnCoinChange.Remove(this);
}

// The first value is shown at once, without counting up from 0.
void ShopCoinUI::Start() {
    currentCoinShow = PersistenData::Coin();
    targetCoin = currentCoinShow;
    ShowCoin();
}

void ShopCoinUI::ShowCoin() {
    if (Text* t = lbCoin.Get()) t->text = std::to_string(currentCoinShow);
}

void ShopCoinUI::ShowCoinTopRight(bool flag) {
    if (GameObject* c = coinTopRight.Get()) c->SetActive(flag);
}

void ShopCoinUI::OnChangeCoin(int coin) {
    targetCoin = coin;
    // The difference is taken in 64 bits, as two int values can lie further apart than an int
    // holds.
    int64_t d = static_cast<int64_t>(coin) - currentCoinShow;
    // The division drops the fraction, so a difference smaller than kCoinCountFrames gives step 0.
    currentAdd = static_cast<int>(d / tune::screens::kCoinCountFrames);
}

void ShopCoinUI::Update() {
    const int saved = targetCoin;
    if (currentCoinShow == saved) return;
    int64_t next = static_cast<int64_t>(currentCoinShow) + currentAdd;
    if (currentAdd > 0) {
        if (next < 0) next = 0;
        if (next > saved) next = saved;
    } else if (currentAdd < 0) {
        // The last step is cut at the target: from 12 with step -5 and target 10, next is 7 and
        // becomes 10.
        if (next < saved) next = saved;
    } else {
        // Step 0 with a difference left jumps straight to the target; otherwise the counter would
        // never arrive.
        next = saved;
    }
    currentCoinShow = static_cast<int>(next);
    ShowCoin();
}

}  // namespace rf
