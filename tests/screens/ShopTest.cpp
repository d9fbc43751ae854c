// The shop in the real gameplay scene: tabs, the details of each kind, prices and balances, ownership,
// upgrades (with coins and through an advert), outfits, power-ups, and the counting coin display.
#include <gtest/gtest.h>

#include <functional>

#include "platform/ads/AdService.h"
#include "platform/ads/SimulatedAdService.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/ui/Image.h"
#include "progress/PersistenData.h"
#include "progress/Storage.h"
#include "screens/MenuFixture.h"
#include "screens/IngameUI.h"
#include "screens/MenuUI.h"
#include "screens/NoticePopUp.h"
#include "screens/RewardCoolDown.h"
#include "ads/AdsManager.h"
#include "support/OfflineAds.h"
#include "screens/ShopCoinUI.h"
#include "screens/ShopItemPrefab.h"
#include "screens/ShopItemUI.h"
#include "support/KilledChild.h"
#include "support/TempFolder.h"

namespace rf::test {
namespace {

// Open loads the scene, runs the optional hook and only then opens the shop from the menu, so
// whatever the hook changes in the catalog is in place when the list is built. Levels and coins
// are saved through PersistenData, mostly before Open. A saved level of -1 means not owned and 0
// is the first level, shown as 1. Entry gives null past the end of the list, but IconDark does not
// check for that and needs an index that exists.
class ShopTest : public MenuTest {
  protected:
    ShopItemUI* shop = nullptr;
    void Open(const std::function<void()>& beforeOpening = {}) {
        Load();
        if (beforeOpening) beforeOpening();
        shop = Find<ShopItemUI>();
        ASSERT_TRUE(shop);
        game->menuUI->OpenShop();
    }
    ShopItemPrefab* Entry(size_t i) { return i < shop->currentListing.size() ? shop->currentListing[i].Get() : nullptr; }
    bool IconDark(size_t i) { return Entry(i)->sprIcon->color.r == 0 && Entry(i)->sprIcon->color.a < 1; }
};

TEST_F(ShopTest, OpensOnTheWeaponTabListingOnlyWeaponsWithATemplate) {
    // The shotgun's template is not there (yet): it is not for sale.
    Open([] { Storage::instance()->weapons[1].templatePath = "templates/weapons/not-made-yet.json"; });
    EXPECT_FALSE(Shown(game->menuUI->outmenu)) << "the menu's buttons make room for the shop";
    const auto& catalog = Storage::instance()->weapons;
    // One entry fewer than the catalog, and the list closes the gap: entry 1 is catalog weapon 2.
    // List positions and weapon ids are therefore not the same thing.
    ASSERT_EQ(shop->currentListing.size(), catalog.size() - 1);
    EXPECT_EQ(Entry(0)->weaponData->itemName, "Pistol");
    EXPECT_EQ(Entry(1)->weaponData->itemName, catalog[2].itemName);
    for (size_t i = 0; i < shop->currentListing.size(); ++i) EXPECT_NE(Entry(i)->weaponData->id, 1);
    EXPECT_EQ(shop->showingWeapon, Entry(0)->weaponData);
    EXPECT_TRUE(Shown(Entry(0)->sprHighLight));
    EXPECT_FALSE(Shown(Entry(1)->sprHighLight));
    // Rebuilding the list would put new objects in it, so finding the same entry afterwards shows
    // that the second call did nothing.
    Ref<ShopItemPrefab> first = Entry(0);
    shop->ShowWeapons();  // the tab on show: nothing is rebuilt or reselected
    EXPECT_EQ(Entry(0), first.Get());

    shop->HideShop();
    Frames(2);
    EXPECT_FALSE(Shown(shop->Panel));
    EXPECT_TRUE(Shown(game->menuUI->outmenu)) << "the menu's buttons come back";
}

TEST_F(ShopTest, BuyingAWeaponNeedsItsWholePriceAndUnlocksItAtLevelOne) {
    Open();
    EXPECT_EQ(TextOf(shop->lbLevel), "Not Unlocked");
    EXPECT_TRUE(IconDark(0));
    EXPECT_TRUE(Shown(shop->groupNotUnlocked));
    EXPECT_FALSE(Shown(shop->groupUnlocked));
    EXPECT_EQ(TextOf(shop->lbCoin), "500");

    // One coin short of the price of 500 must change neither the balance nor the level. The exact
    // price is then enough and leaves 0.
    PersistenData::SetCoin(499);
    Click(shop->buyButton);
    EXPECT_EQ(PersistenData::Coin(), 499);
    EXPECT_EQ(PersistenData::GetWeaponLevel(0), -1);

    PersistenData::SetCoin(500);
    Click(shop->buyButton);
    EXPECT_EQ(PersistenData::Coin(), 0);
    EXPECT_EQ(PersistenData::GetWeaponLevel(0), 0);
    // Level 0 is saved and "1" is shown, as the labels count from one.
    EXPECT_EQ(TextOf(shop->lbLevel), "1");
    EXPECT_FALSE(IconDark(0));
    EXPECT_TRUE(Shown(shop->groupUnlocked));
    Click(shop->buyButton);  // owned: a second tap charges nothing
    EXPECT_EQ(PersistenData::Coin(), 0);
}

TEST_F(ShopTest, BuyOnAnOwnedWeaponWithCoinsToSpareChargesNothingAndKeepsItsLevel) {
    PersistenData::SetWeaponLevel(0, 3);
    PersistenData::SetCoin(100000);
    Open();
    ASSERT_EQ(shop->showingWeapon->id, 0);
    shop->BuyWithCoin();  // what the buy button's tap runs, whether or not the button shows
    Click(shop->buyButton);
    EXPECT_EQ(PersistenData::Coin(), 100000);
    EXPECT_EQ(PersistenData::GetWeaponLevel(0), 3);
    EXPECT_EQ(TextOf(shop->lbLevel), "4");
}

TEST_F(ShopTest, UpgradesCostTheLevelsPriceAndStopAtTheTop) {
    PersistenData::SetWeaponLevel(0, 2);
    PersistenData::SetCoin(1000);
    Open();
    // The price grows by a quarter with each level and drops the fraction: 500 × 1.25² = 781.25
    // gives 781, and 1000 - 781 = 219. The next one is 500 × 1.25³ = 976.56, so 976.
    EXPECT_EQ(TextOf(shop->lbUpgradePrice), "781") << "500 × 1.25²";
    Click(shop->upgradeButton);
    EXPECT_EQ(PersistenData::Coin(), 219);
    EXPECT_EQ(PersistenData::GetWeaponLevel(0), 3);
    EXPECT_EQ(TextOf(shop->lbLevel), "4");
    Click(shop->upgradeButton);  // 976 coins needed: with coins short the advert look stands in
    EXPECT_EQ(PersistenData::Coin(), 219);
    EXPECT_EQ(PersistenData::GetWeaponLevel(0), 3);

    PersistenData::SetWeaponLevel(0, 18);
    PersistenData::SetCoin(1000000);
    // The level was saved behind the shop's back, so the details are shown again to make it read
    // the new one. From 18 a single upgrade reaches 19, the top, which is labelled 20.
    shop->ShowItemData(*shop->showingWeapon);
    EXPECT_TRUE(Shown(shop->btnUpgrade));
    Click(shop->upgradeButton);
    EXPECT_EQ(PersistenData::GetWeaponLevel(0), 19);
    EXPECT_FALSE(Shown(shop->btnUpgrade));
    EXPECT_EQ(TextOf(shop->lbLevel), "20");
    int coins = PersistenData::Coin();
    // Called directly because the button is now hidden. The limit has to hold in the method too,
    // without taking any coins.
    shop->UpgradeWeapon();
    EXPECT_EQ(PersistenData::GetWeaponLevel(0), 19);
    EXPECT_EQ(PersistenData::Coin(), coins);
}

TEST_F(ShopTest, TheDetailsNeverWriteALevelIntoTheCatalog) {
    PersistenData::SetWeaponLevel(0, 5);
    Open();
    const CatalogWeapon before = *shop->showingWeapon;
    EXPECT_EQ(shop->showingWeaponLevel, 5);
    // Level 5 adds five steps to the base ammo. If showing the details had raised baseAmmo in the
    // catalog itself, the copy taken above would already hold the raised value and this sum would
    // come out higher than the label.
    EXPECT_EQ(TextOf(shop->lbAmmoCount), std::to_string(before.baseAmmo + 5 * before.upgradeAmmo));
    EXPECT_EQ(Storage::instance()->FindWeapon(0)->baseAmmo, before.baseAmmo);
}

TEST_F(ShopTest, AnAdvertUpgradeGoesToTheWeaponItWasAskedForAndCostsNoCoins) {
    PersistenData::SetWeaponLevel(0, 1);
    PersistenData::SetWeaponLevel(2, 0);
    PersistenData::SetCoin(10);  // short of the 625 the pistol's upgrade costs
    Open();
    Seconds(1);  // a rewarded advert loads
    Entry(0)->ClickItem();
    Click(shop->upgradeButton);
    // The choice changes between asking and being paid, so the weapon has to be remembered with
    // the request and not read from the screen when the reward comes.
    Entry(2)->ClickItem();  // the rifle is on show when the reward comes
    // The full length of the simulated advert and a second more, so the reward has surely been
    // given.
    Seconds(DefaultSimulatedAdService().settings().advertLength + 1);
    EXPECT_EQ(PersistenData::GetWeaponLevel(0), 2) << "the weapon the advert was asked for";
    EXPECT_EQ(PersistenData::GetWeaponLevel(2), 0);
    EXPECT_EQ(PersistenData::Coin(), 10);

    // A reward for a weapon that is not owned, or already at the top, gives nothing.
    shop->CompleteMethod2(1);
    EXPECT_EQ(PersistenData::GetWeaponLevel(1), -1);
    // 19 is the last level, so a reward must not push it to 20.
    PersistenData::SetWeaponLevel(2, 19);
    shop->CompleteMethod2(2);
    EXPECT_EQ(PersistenData::GetWeaponLevel(2), 19);
}

// A price the coins do not cover reads as such, and a tap on it says why instead of doing nothing: with a
// coin advert ready the notice offers it, and taking the offer pays the advert's coins.
TEST_F(ShopTest, AnUnaffordablePriceIsMarkedAndATapSaysWhyAndOffersTheCoinAdvert) {
    PersistenData::SetCoin(499);
    Open();
    Seconds(1);  // a rewarded advert loads
    NoticePopUp* notice = NoticePopUp::Instance.Get();
    ASSERT_TRUE(notice);
    ASSERT_EQ(TextOf(shop->lbCoin), "500");
    EXPECT_EQ(shop->lbCoin->color, ShopItemUI::kUnaffordable);
    Click(shop->buyButton);
    EXPECT_EQ(PersistenData::GetWeaponLevel(0), -1);
    ASSERT_TRUE(Shown(notice->panel)) << "the refusal is visible";
    EXPECT_EQ(TextOf(notice->message), ShopItemUI::NotEnoughCoinsText(500, 499, true));
    EXPECT_NE(TextOf(notice->message).find("500 needed, you have 499"), std::string::npos);
    ASSERT_TRUE(Shown(notice->actionButton)) << "the coin advert is offered";
    Click(notice->actionButton);
    EXPECT_FALSE(Shown(notice->panel));
    Seconds(DefaultSimulatedAdService().settings().advertLength + 1);
    EXPECT_EQ(PersistenData::Coin(), 499 + 250) << "the offer plays the coin advert";
    EXPECT_NE(shop->lbCoin->color, ShopItemUI::kUnaffordable) << "now affordable: the mark goes at once";

    // During the adverts' cool-down the offer is left out, and the advert controls show the seconds.
    PersistenData::SetCoin(10);
    Entry(1)->ClickItem();
    Click(shop->buyButton);
    ASSERT_TRUE(Shown(notice->panel));
    EXPECT_FALSE(Shown(notice->actionButton));
    EXPECT_EQ(TextOf(notice->message),
              ShopItemUI::NotEnoughCoinsText(shop->showingWeapon->priceCoin, 10, false));
    RewardCoolDown* shade = shop->videoCoinsButton->GetComponent<RewardCoolDown>();
    ASSERT_TRUE(shade) << "the coin advert control carries the cool-down shade";
    Frames(1);
    ASSERT_TRUE(shade->Cooling());
    const int left = AdsManager::Instance->CoolDownLeft();
    EXPECT_GT(left, 0);
    EXPECT_TRUE(shade->Countdown() && Shown(&shade->Countdown()->gameObject()));
    EXPECT_EQ(TextOf(Ref<Text>(shade->Countdown())), RewardCoolDown::Label(left));
}

// An upgrade the coins do not cover: with an advert to ask for it takes the advert look; offline it keeps
// the coin look with the price marked, and a tap says why.
TEST_F(ShopTest, AnUnaffordableUpgradeOffersTheAdvertOrSaysWhy) {
    OfflineAds offline;
    PersistenData::SetWeaponLevel(0, 1);
    PersistenData::SetCoin(10);
    Open();
    Seconds(1);
    const auto& looks = shop->btnUpgrade->transform.children();
    ASSERT_GE(looks.size(), 2u);
    EXPECT_TRUE(looks[0]->gameObject().activeSelf()) << "no advert: the coin look";
    EXPECT_EQ(shop->lbUpgradePrice->color, ShopItemUI::kUnaffordable);
    Click(shop->upgradeButton);
    EXPECT_EQ(PersistenData::GetWeaponLevel(0), 1);
    ASSERT_TRUE(Shown(NoticePopUp::Instance->panel));
    EXPECT_EQ(TextOf(NoticePopUp::Instance->message), ShopItemUI::NotEnoughCoinsText(625, 10, false));
    PersistenData::SetCoin(625);
    EXPECT_NE(shop->lbUpgradePrice->color, ShopItemUI::kUnaffordable);
    Click(shop->upgradeButton);
    EXPECT_EQ(PersistenData::GetWeaponLevel(0), 2);
}

TEST_F(ShopTest, ABoughtOutfitIsWornAndOnlyOwnedOutfitsCanBeWorn) {
    PersistenData::SetCoin(2000);
    Open();
    shop->ShowOutfit();
    ASSERT_EQ(shop->currentListing.size(), Storage::instance()->outfits.size());
    EXPECT_EQ(shop->showingOutfit->id, 0) << "the outfit being worn is selected";
    EXPECT_EQ(TextOf(shop->lbEquip), "Equipped");
    Entry(1)->ClickItem();  // Runner, 1500 coins, not owned
    EXPECT_TRUE(IconDark(1));
    shop->EquipOutfit();
    EXPECT_EQ(PersistenData::UsingOutfit(), 0) << "not owned";
    Click(shop->buyButton);
    EXPECT_EQ(PersistenData::Coin(), 500);
    EXPECT_EQ(PersistenData::GetOutfitLevel(1), 0);
    EXPECT_EQ(PersistenData::UsingOutfit(), 1);
    EXPECT_EQ(TextOf(shop->lbEquip), "Equipped");
    EXPECT_EQ(Entry(1)->lbName->color.g, 234 / 255.0f);
    Click(shop->useButton);  // the outfit in use: back to the plain one
    EXPECT_EQ(PersistenData::UsingOutfit(), 0);
    EXPECT_EQ(TextOf(shop->lbEquip), "Equip");
    Entry(2)->ClickItem();  // Guard, 2000 coins: 500 do not buy it
    Click(shop->buyButton);
    EXPECT_EQ(PersistenData::GetOutfitLevel(2), -1);
    EXPECT_EQ(PersistenData::Coin(), 500);
}

// The shop and the match show one power-up count: the stock plus what was bought since the last match,
// which the next match set-up moves into the stock.
TEST_F(ShopTest, BoughtPowerUpsCountTheSameInTheShopAndTheMatch) {
    PersistenData::SetCoin(700);
    Open();
    shop->ShowPowerUps();
    ASSERT_EQ(shop->showingPowerUp->type, PowerUpType::Heal);
    const int stock = PersistenData::HealPowerUps();
    EXPECT_EQ(TextOf(shop->lbAmount), "x" + std::to_string(stock));
    Click(shop->buyButton);
    Click(shop->buyButton);
    EXPECT_EQ(TextOf(shop->lbAmount), "x" + std::to_string(stock + 2));
    Click(shop->buyButton);  // 100 coins left: not enough for a third
    EXPECT_EQ(TextOf(shop->lbAmount), "x" + std::to_string(stock + 2));
    EXPECT_EQ(PersistenData::Coin(), 100);
    const std::string shopCount = TextOf(shop->lbAmount);
    shop->HideShop();
    game->menuUI->Hide();
    game->LoadGameplay(Game::GameplayMode::QUICK_PLAY, -1);
    EXPECT_EQ(PersistenData::HealPowerUps(), stock + 2);
    EXPECT_EQ(prefs.GetInt("PowerUpHeal", -1), 0);
    EXPECT_EQ(TextOf(game->ingameUI->lbPowerUpCount[0]), shopCount) << "the match shows the shop's count";
    game->LoadMenu(false);
    game->menuUI->OpenShop();
    shop->ShowPowerUps();
    EXPECT_EQ(TextOf(shop->lbAmount), shopCount) << "and the shop still shows it after the move";
}

TEST_F(ShopTest, TheCoinCounterCountsUpAndDownToTheBalance) {
    Load();
    ShopCoinUI* counter = Find<ShopCoinUI>();
    ASSERT_TRUE(counter);
    PersistenData::SetCoin(10);
    // The counter moves in whole steps of a fifteenth of the change. For 10 coins that would be 10
    // / 15 = 0 and it would never arrive, so such a change is shown in one go.
    Frames(1);
    EXPECT_EQ(TextOf(counter->lbCoin), "10") << "a change below 15 coins shows at once";
    PersistenData::SetCoin(100);
    // Enough frames for the count to 100 to finish, so that the next one starts from a known
    // number.
    Frames(20);
    EXPECT_EQ(TextOf(counter->lbCoin), "100");
    PersistenData::SetCoin(400);
    // 300 coins over 15 frames are steps of 20, so the label reads 120 after the first frame and
    // 400 after the last. Counting down below uses the same steps.
    for (int i = 1; i <= 15; ++i) {
        Frames(1);
        EXPECT_EQ(TextOf(counter->lbCoin), std::to_string(100 + 20 * i));
    }
    PersistenData::SetCoin(100);
    Frames(1);
    EXPECT_EQ(TextOf(counter->lbCoin), "380");
    Frames(14);
    EXPECT_EQ(TextOf(counter->lbCoin), "100");
    PersistenData::SetCoin(200);  // 100 coins: steps of 6, the last one short
    // 100 / 15 gives a step of 6, and 16 of them reach only 196. The 17th is cut to the remaining
    // 4, so the label stops on the balance and does not run past it.
    Frames(16);
    EXPECT_NE(TextOf(counter->lbCoin), "200");
    Frames(1);
    EXPECT_EQ(TextOf(counter->lbCoin), "200");
}

TEST(ShopSaving, APurchaseIsOnDiskWhenTheScreenShowsIt) {
    TempFolder folder;
    // The purchase is made in a child process that is killed afterwards, so nothing can be saved
    // by an orderly shutdown. What is found in the folder must have been written by the time
    // BuyWithCoin returned.
    bool killed = RunAndKill(folder.path().string(), [] {
        Runtime runtime;
        // A bare shop component with none of its labels or buttons set, so showing and buying must
        // also work without them.
        ShopItemUI* shop = runtime.scene().CreateObject("Shop")->AddComponent<ShopItemUI>();
        CatalogWeapon w;
        w.id = 3;
        w.priceCoin = 100;
        PersistenData::SetCoin(150);
        shop->ShowItemData(w);
        shop->BuyWithCoin();
    });
    ASSERT_TRUE(killed);
    // Opens the saved file afresh, so the values come from disk and not from anything this process
    // remembers.
    SqlitePreferenceStore store(SqlitePreferenceStore::PathIn(folder.path().string()));
    // 150 - 100 = 50, and weapon 3 is at its first level. The fallbacks are values a purchase
    // cannot leave behind; the second is -2 because -1 already means not owned.
    EXPECT_EQ(store.GetInt("UserCoin", -1), 50);
    EXPECT_EQ(store.GetInt("Weapon3", -2), 0);
}

}  // namespace
}  // namespace rf::test
