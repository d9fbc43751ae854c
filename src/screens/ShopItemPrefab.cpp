/*
 * Presents one catalog record as a grid entry and reports taps to the shop that owns it. Each
 * SetItem overload records the kind and the record, then hands the common widgets to Fill. A tap
 * picks the matching ShowItemData overload by that kind and moves the selection marker, which the
 * shop tracks in showingItemPrefab.
 */
#include "screens/ShopItemPrefab.h"

#include "engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/CatalogWeapon.h"
#include "progress/OutfitData.h"
#include "progress/PersistenData.h"
#include "progress/PowerUp.h"
#include "screens/ScreenTuning.h"
#include "screens/ShopItemUI.h"

namespace rf {

namespace {
const Color kOutfitInUse{1, 234 / 255.0f, 0, 1};
const Color kOutfitOther{0.5f, 0.5f, 0.5f, 1};
}  // namespace

void ShopItemPrefab::Awake() {
    if (Button* b = button.Get()) b->onClick.Add(this, [this] { ClickItem(); });
}

void ShopItemPrefab::OnDestroy() {
    if (Button* b = button.Get()) b->onClick.Remove(this);
}

void ShopItemPrefab::Fill(ShopItemUI* owner, const std::string& name, const std::string& icon, float iconScale) {
    shopItemUI.Reset(owner);
    if (Text* t = lbName.Get()) t->text = name;
    if (Image* i = sprIcon.Get()) {
        ShopItemUI::SetIcon(i, icon);
        i->transform().SetLocalScale(Vec3{iconScale, iconScale, iconScale});
    }
    // UpdateShowItem reads showType and the record pointer, so each SetItem sets both before it
    // calls Fill.
    UpdateShowItem();
    transform().SetLocalScale(Vec3{1, 1, 1});
}

void ShopItemPrefab::SetItem(ShopItemUI* owner, const CatalogWeapon& weapon) {
    showType = ShopItemType::Weapon;
    weaponData = &weapon;
    Fill(owner, weapon.itemName, weapon.sprName, tune::screens::kWeaponIconScale);
}

void ShopItemPrefab::SetItem(ShopItemUI* owner, const PowerUp& powerUp) {
    showType = ShopItemType::PowerUp;
    powerUpData = &powerUp;
    Fill(owner, powerUp.itemName, powerUp.sprName, tune::screens::kPowerUpIconScale);
}

void ShopItemPrefab::SetItem(ShopItemUI* owner, const OutfitData& outfit) {
    showType = ShopItemType::Outfit;
    outfitData = &outfit;
    Fill(owner, outfit.name, outfit.spriteName, tune::screens::kOutfitIconScale);
}

void ShopItemPrefab::UpdateShowItem() {
    // Power-ups keep this default and are never darkened; they have no level to check.
    bool owned = true;
    if (showType == ShopItemType::Weapon && weaponData)
        owned = PersistenData::GetWeaponLevel(weaponData->id) >= 0;
    else if (showType == ShopItemType::Outfit && outfitData)
        owned = PersistenData::GetOutfitLevel(outfitData->id) >= 0;
    // The icon is tinted, not swapped: white leaves the picture as it is, while black with
    // kNotOwnedAlpha turns it into a silhouette.
    if (Image* i = sprIcon.Get())
        i->color = owned ? Color::White() : Color{0, 0, 0, tune::screens::kNotOwnedAlpha};
    if (showType == ShopItemType::Outfit && outfitData)
        if (Text* t = lbName.Get())
            t->color = outfitData->id == PersistenData::UsingOutfit() ? kOutfitInUse : kOutfitOther;
}

void ShopItemPrefab::ClickItem() {
    ShopItemUI* owner = shopItemUI.Get();
    // Without its shop an entry has nowhere to show details, so the tap does nothing and the
    // marker stays as it was.
    if (!owner) return;
    if (showType == ShopItemType::Weapon && weaponData)
        owner->ShowItemData(*weaponData);
    else if (showType == ShopItemType::PowerUp && powerUpData)
        owner->ShowItemData(*powerUpData);
    else if (showType == ShopItemType::Outfit && outfitData)
        owner->ShowItemData(*outfitData);
    // The old marker goes off before the new one comes on, so one entry is marked at a time. The
    // test against this covers a second tap on the same entry.
    if (ShopItemPrefab* previous = owner->showingItemPrefab.Get(); previous && previous != this) previous->Show(false);
    owner->showingItemPrefab.Reset(this);
    Show(true);
}

void ShopItemPrefab::Show(bool flag) {
    if (Image* h = sprHighLight.Get()) h->gameObject().SetActive(flag);
}

}  // namespace rf
