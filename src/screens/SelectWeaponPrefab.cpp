/*
 * Fills one entry of the weapon list and passes a tap on it to the owning screen. SetItem stores
 * the weapon's id, or -1 for none, and both the highlight and the tap work from that id alone. The
 * weapon in use is read back from PersistenData, so ShowUsing has to run again on an entry after
 * the choice changes. Widgets that are not set are skipped.
 */
#include "screens/SelectWeaponPrefab.h"

#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/PersistenData.h"
#include "screens/IngameUI.h"
#include "weapons/Weapon.h"

namespace rf {

void SelectWeaponPrefab::Awake() {
    if (Button* b = button.Get()) b->onClick.Add(this, [this] { ClickItem(); });
}

void SelectWeaponPrefab::OnDestroy() {
    if (Button* b = button.Get()) b->onClick.Remove(this);
}

void SelectWeaponPrefab::SetItem(const Weapon* weaponData, IngameUI* screen) {
    ingameUI = screen;
    GameObject* levelGroup = nullptr;
    // The level text sits under a parent object, and that parent is what gets switched, so
    // anything beside the text goes with it.
    if (Text* l = lbLevel.Get())
        if (Transform* parent = l->transform().parent()) levelGroup = &parent->gameObject();
    if (!weaponData) {
        connectWeaponID = -1;
        if (Text* n = lbName.Get()) n->text = "No Weapon";
        if (levelGroup) levelGroup->SetActive(false);
        // Bare fists stand for going without; with no picture the icon stays empty rather than a blank box.
        if (Image* icon = sprIcon.Get())
            if (!icon->SetSpriteByName("weapon_none")) icon->gameObject().SetActive(false);
    } else {
        connectWeaponID = weaponData->Definition().id;
        if (Text* n = lbName.Get()) n->text = weaponData->Definition().itemName;
        if (Image* icon = sprIcon.Get()) {
            icon->sprite = weaponData->sprite;
            icon->transform().SetLocalScale(Vec3{1, 1, 1});
        }
        if (levelGroup) levelGroup->SetActive(true);
        if (Text* l = lbLevel.Get())
            l->text = "Level " + std::to_string(PersistenData::GetWeaponLevel(weaponData->Definition().id) + 1);
    }
    transform().SetLocalScale(Vec3{1, 1, 1});
    ShowUsing();
}

void SelectWeaponPrefab::ShowUsing() {
    // A saved choice the player does not own starts the match unarmed, so the list shows "No Weapon".
    int inUse = PersistenData::UsingWeapon();
    // Level 0 is already an owned weapon; a level below 0 means not owned. A saved id 4 at level
    // -1 therefore highlights the entry whose id is -1.
    if (inUse != -1 && PersistenData::GetWeaponLevel(inUse) < 0) inUse = -1;
    if (Image* h = sprHighlight.Get()) h->gameObject().SetActive(connectWeaponID == inUse);
}

void SelectWeaponPrefab::ClickItem() {
    if (IngameUI* screen = ingameUI.Get()) screen->UseWeapon(connectWeaponID);
}

}  // namespace rf
