#include "screens/BackpackUI.h"

namespace rf {

void BackpackUI::InitBackPack(const std::vector<int>& weapons) {
    backPackWeapons = weapons;
    SetBackPackButtons();
}

void BackpackUI::SetBackPackButtons() {
    if (GameObject* g = backPackGroup.Get()) g->SetActive(!backPackWeapons.empty());
}

}  // namespace rf
