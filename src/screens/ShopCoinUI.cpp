#include "screens/ShopCoinUI.h"

namespace rf {

void ShopCoinUI::ShowCoinTopRight(bool flag) {
    if (GameObject* c = coinTopRight.Get()) c->SetActive(flag);
}

}  // namespace rf
