#pragma once
// One entry of the shop's grid: an item's icon and name, dark while not owned, with a marker while its
// details are on show.
#include "engine/Component.h"
#include "engine/Object.h"
#include "screens/ShopItemType.h"

namespace rf {

class Button;
class Image;
class ShopItemUI;
class Text;
struct CatalogWeapon;
struct OutfitData;
struct PowerUp;

class ShopItemPrefab : public Component {
  public:
    Ref<ShopItemUI> shopItemUI;
    Ref<Image> sprIcon, sprHighLight;
    Ref<Text> lbName;
    Ref<Button> button;
    ShopItemType showType = ShopItemType::Weapon;
    // The item, one of them by showType; catalog records live as long as the game.
    const CatalogWeapon* weaponData = nullptr;
    const PowerUp* powerUpData = nullptr;
    const OutfitData* outfitData = nullptr;

    void SetItem(ShopItemUI* owner, const CatalogWeapon& weapon);
    void SetItem(ShopItemUI* owner, const PowerUp& powerUp);
    void SetItem(ShopItemUI* owner, const OutfitData& outfit);
    /// Refreshes the icon's owned look (and an outfit's name colour).
    void UpdateShowItem();
    /// Shows this entry's details and moves the marker here.
    void ClickItem();
    void Show(bool flag);

    void Awake() override;
    void OnDestroy() override;

  private:
    void Fill(ShopItemUI* owner, const std::string& name, const std::string& icon, float iconScale);
};

}  // namespace rf
