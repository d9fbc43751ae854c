#pragma once
// The shop: one tab at a time of the catalog's outfits, weapons or power-ups in a grid, and the details of
// the selected item with the controls that apply to it: buy with coins, upgrade a weapon (with coins, or
// through a rewarded advert when the coins fall short), equip an outfit, buy one more power-up, and coins
// for a rewarded advert. Every change is saved and on disk before the screen shows it. A weapon whose
// template does not exist yet is not listed.
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "screens/GameUI.h"
#include "screens/ShopItemType.h"

namespace rf {

class MatchControl;

class Button;
class Image;
class ShopItemPrefab;
class Template;
class Text;
struct CatalogWeapon;
struct OutfitData;
struct PowerUp;

class ShopItemUI : public GameUI {
  public:
    /// The match these controls drive; the match controller of the scene hands itself over when it wakes.
    Ref<MatchControl> match;
    /// Parent of the grid entries.
    Ref<GameObject> itemHoder;
    /// Template of one entry; its root carries a ShopItemPrefab.
    std::shared_ptr<Template> shopItemPrefab;
    std::vector<Ref<ShopItemPrefab>> currentListing;
    /// The tab buttons' images: the tab on show takes tabSelectedColor, the others tabDefaultColor.
    Ref<Image> sprButtonOutfit, sprButtonWeapons, sprButtonPowerUps;
    Color tabSelectedColor{1, 0.75f, 0.15f, 1}, tabDefaultColor{0.3f, 0.36f, 0.5f, 1};
    Ref<Text> lbName, lbCoin;
    Ref<GameObject> groupWeapon, groupPowerUp, groupOutfit;
    /// The buy-with-coins button, hidden for an item with no coin price.
    Ref<GameObject> buttonCoin;
    /// The weapon upgrade button; its first child is the coin-price look, its second the advert look.
    Ref<GameObject> btnUpgrade;
    /// The outfit equip button.
    Ref<GameObject> btnUse;
    /// Controls while the item is not owned (buy), and once it is (upgrade, equip).
    Ref<GameObject> groupNotUnlocked, groupUnlocked;
    ShopItemType showType = ShopItemType::Outfit;
    /// The item whose details are on show (catalog records live as long as the game).
    const CatalogWeapon* showingWeapon = nullptr;
    const PowerUp* showingPowerUp = nullptr;
    const OutfitData* showingOutfit = nullptr;
    /// Saved level of the weapon on show, read when its details were filled; the catalog record keeps none.
    int showingWeaponLevel = -1;
    Ref<ShopItemPrefab> showingItemPrefab;
    Ref<Image> weaponspricon, sprDamage, sprROF, sprRecoil;
    Ref<Text> lbAmmoCount, lbUpgradePrice, lbLevel;
    Ref<Image> boosterspricon;
    Ref<Text> lbAmount, lbDesc;
    Ref<Image> outfitspricon, sprHealth, sprSpeed;
    Ref<Text> lbEquip;
    // Controls this screen binds itself to.
    Ref<Button> closeButton, tabOutfitButton, tabWeaponButton, tabPowerUpButton, buyButton, upgradeButton,
        useButton, videoCoinsButton;

    void ShowShop();
    /// Hides the shop and goes back to the menu.
    void HideShop();
    void ShowOutfit() { Show(ShopItemType::Outfit); }
    void ShowWeapons() { Show(ShopItemType::Weapon); }
    void ShowPowerUps() { Show(ShopItemType::PowerUp); }
    /// Switches tab; the tab already on show changes nothing.
    void Show(ShopItemType type);
    using GameUI::Show;
    void clearGrid();
    void ShowItemData(const CatalogWeapon& weapon);
    void ShowItemData(const PowerUp& powerUp);
    void ShowItemData(const OutfitData& outfit);
    /// The buy button shows only for a price above 0.
    void ShowPrices(int coin);
    void CheckShowItemUnlocked(bool unlocked);
    void ShowNumberPowerUp();
    void CheckOutfit();
    /// Wears the outfit on show, or back to outfit 0 when it is already worn; an outfit not owned cannot be
    /// worn.
    void EquipOutfit();
    /// Buys the item on show when the coins cover its price; nothing otherwise.
    void BuyWithCoin();
    void UpgradeWeapon();
    /// Coins for a rewarded advert.
    void WatchVideoGet250Coins();
    /// The advert upgrade's reward: weapon `weaponID` (the one on show when it was asked for) goes up a
    /// level, if it is owned and below the top level. The advert pays for it; no coins are taken.
    void CompleteMethod2(int weaponID);
    /// The advert coins' reward.
    void CompleteMethod1();
    /// The refusal of a purchase the coins do not cover: a notice saying so, offering the coin advert
    /// when one can play now.
    void ShowNotEnoughCoins(int price);
    /// What that notice says.
    static std::string NotEnoughCoinsText(int price, int coins, bool offerAdvert);
    /// Colour of a price the coins do not cover.
    static constexpr Color kUnaffordable{1, 0.32f, 0.25f, 1};

    /// Shows picture `name` ("sprites/<name>.png", or a path with or without ".png") on `image`, or hides
    /// the image when there is no such picture.
    static void SetIcon(Image* image, const std::string& name);
    /// The catalog weapons that can be listed: those whose template exists.
    static std::vector<const CatalogWeapon*> ListedWeapons();

    void Awake() override;
    void OnDestroy() override;

  private:
    void BindButtons(bool bind);
    void RefreshListing();
    void ShowSelected(ShopItemType type);
    /// Prices the coins do not cover read as such; the upgrade offers its advert look instead when an
    /// advert can play.
    void PaintPrices();
    bool CoinAdvertReady() const;
    bool upgradeWithAdvert = false;
    int shownPrice = 0;
    Color priceColor{1, 1, 1, 1}, buyColor{1, 1, 1, 1}, upgradePriceColor{1, 1, 1, 1};
};

}  // namespace rf
