/*
 * Passes a tap on one backpack button to BackpackUI::EquipWeapon with this item's id; the handler
 * captures this, so OnDestroy removes it.
 */
#include "screens/BackPackItemPrefab.h"

#include "platform/ui/Button.h"
#include "screens/BackpackUI.h"

namespace rf {

void BackPackItemPrefab::Awake() {
    if (Button* b = button.Get()) b->onClick.Add(this, [this] { ClickThisItem(); });
}

void BackPackItemPrefab::OnDestroy() {
    if (Button* b = button.Get()) b->onClick.Remove(this);
}

void BackPackItemPrefab::ClickThisItem() {
    if (BackpackUI* b = backpack.Get()) b->EquipWeapon(id);
}

}  // namespace rf
