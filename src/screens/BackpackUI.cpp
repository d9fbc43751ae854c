/*
 * Keeps one button per listed weapon and shows those whose ids are still in backPackWeapons. The
 * buttons are made once and afterwards only switched on or off, so each change to the id list must
 * be followed by SetBackPackButtons, which also refits the row. Drawing a weapon goes through
 * EquipWeapon, which removes the id once the match has accepted the draw, then folds the row.
 */
#include "screens/BackpackUI.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/CatalogWeapon.h"
#include "progress/PersistenData.h"
#include "screens/BackPackItemPrefab.h"
#include "match/MatchControl.h"
#include "screens/ShopItemUI.h"

namespace rf {

void BackpackUI::Awake() {
    if (Button* b = toggleButton.Get()) b->onClick.Add(this, [this] { ClickBackPack(); });
}

// The click handler holds a bare pointer to this component, so it has to go before the component
// does.
void BackpackUI::OnDestroy() {
    if (Button* b = toggleButton.Get()) b->onClick.Remove(this);
}

// The fade is rewound before the open or closed state is applied. Weapons given by an earlier
// InitBackPack are kept, since only the buttons are refreshed here.
void BackpackUI::Start() {
    if (TweenAlpha* t = backpackTweener.Get()) t->ResetToBeginning();
    MakeButtons();
    if (show) ShowBackPack(); else HideBackPack();
    SetBackPackButtons();
}

void BackpackUI::MakeButtons() {
    // Start and InitBackPack both come here, in either order; the first call that can build does
    // so and later ones find the list filled.
    if (!listItems.empty() || !itemPrefab) return;
    GameObject* grid = backpackGrid.Get();
    if (!grid) return;
    for (const CatalogWeapon* w : ShopItemUI::ListedWeapons()) {
        GameObject* go = Instantiate(*itemPrefab, &grid->transform);
        BackPackItemPrefab* item = go ? go->GetComponent<BackPackItemPrefab>() : nullptr;
        if (!item) continue;
        go->name = "Weapon" + std::to_string(w->id);
        item->id = w->id;
        item->backpack.Reset(this);
        if (Text* t = item->label.Get()) t->text = w->itemName;
        ShopItemUI::SetIcon(item->icon.Get(), w->sprName);
        listItems.push_back(item);
    }
}

void BackpackUI::InitBackPack(const std::vector<int>& weapons) {
    backPackWeapons = weapons;
    MakeButtons();
    SetBackPackButtons();
}

void BackpackUI::SetBackPackButtons() {
    bool any = false;
    int shown = 0;
    for (const Ref<BackPackItemPrefab>& r : listItems) {
        BackPackItemPrefab* item = r.Get();
        if (!item) continue;
        bool held = std::find(backPackWeapons.begin(), backPackWeapons.end(), item->id) != backPackWeapons.end();
        item->gameObject().SetActive(held);
        any = any || held;
        shown += held ? 1 : 0;
    }
    // With nothing held the whole group disappears, toggle included if it sits inside, and FitRow
    // leaves the old width alone.
    if (GameObject* g = backPackGroup.Get()) g->SetActive(any);
    FitRow(shown);
}

void BackpackUI::FitRow(int buttons) {
    // The row is as long as its buttons, so it covers no more of the fight than it must.
    GameObject* row = itemsRow.Get();
    GameObject* grid = backpackGrid.Get();
    RectTransform* rowRect = row ? row->GetComponent<RectTransform>() : nullptr;
    GridLayoutGroup* layout = grid ? grid->GetComponent<GridLayoutGroup>() : nullptr;
    RectTransform* gridRect = grid ? grid->GetComponent<RectTransform>() : nullptr;
    if (!rowRect || !layout || buttons <= 0) return;
    float inset = gridRect ? -gridRect->sizeDelta.x : 0;  // the grid stretches over the row minus this
    // Three cells of 100 with spacing 10, paddings of 5 and a grid sizeDelta.x of -20 give 300 +
    // 20 + 10 + 20 = 350.
    float width = buttons * layout->cellSize.x + (buttons - 1) * layout->spacing.x + layout->paddingLeft +
                  layout->paddingRight + inset;
    rowRect->sizeDelta.x = width;
}

void BackpackUI::ClickBackPack() {
    if (show)
        HideBackPack();
    else
        ShowBackPack();
}

void BackpackUI::ShowBackPack() {
    show = true;
    if (TweenAlpha* t = backpackTweener.Get()) t->PlayForward();
    if (GameObject* row = itemsRow.Get()) row->SetActive(true);
    if (Text* g = lbGuide.Get()) g->gameObject().SetActive(true);
}

void BackpackUI::HideBackPack() {
    show = false;
    if (TweenAlpha* t = backpackTweener.Get()) t->PlayReverse();
    if (GameObject* row = itemsRow.Get()) row->SetActive(false);
    if (Text* g = lbGuide.Get()) g->gameObject().SetActive(false);
}

// Every refusal returns before anything changes, so a failed draw leaves the weapon in the
// backpack and the row open.
bool BackpackUI::EquipWeapon(int id) {
    auto it = std::find(backPackWeapons.begin(), backPackWeapons.end(), id);
    if (it == backPackWeapons.end()) {
        log::Warning("backpack: weapon {} is not in the backpack", id);
        return false;
    }
    int level = PersistenData::GetWeaponLevel(id);
    if (level < 0) {
        log::Warning("backpack: weapon {} is not owned", id);
        return false;
    }
    MatchControl* match = this->match.Get();
    if (!match || !match->CanDrawWeapon()) return false;
    if (!match->DrawWeapon(id, level)) return false;
    // The iterator comes from the search at the top, so nothing between there and here may alter
    // backPackWeapons.
    backPackWeapons.erase(it);
    SetBackPackButtons();
    // This is a toggle: it folds the row because a weapon button can be tapped only while the row
    // is open.
    ClickBackPack();
    return true;
}

}  // namespace rf
