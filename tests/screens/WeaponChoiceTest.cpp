// Which weapon a match starts with: the pre-game choice opens on the weapon in use when the player owns
// it, a weapon bought with none chosen becomes the choice, and a saved choice the player does not own
// starts the match unarmed.
#include <gtest/gtest.h>

#include "character/CharacterFighting.h"
#include "match/FlowFixture.h"
#include "platform/ui/Image.h"
#include "progress/CatalogWeapon.h"
#include "progress/PersistenData.h"
#include "progress/Storage.h"
#include "screens/MenuUI.h"
#include "screens/SelectWeaponPrefab.h"
#include "screens/ShopItemUI.h"
#include "weapons/Weapon.h"

namespace rf::test {
namespace {

class WeaponChoice : public FlowTest {
  protected:
    /// The gameplay scene at the menu, before any match.
    void AtMenu() {
        game = LoadGameplayScene();
        ASSERT_TRUE(game);
        game->OnFightStart.Add(this, [this] { fought = true; });
    }
    /// Buys the shop's weapon `index` (catalogue order) with coins given for it; its id.
    int Buy(size_t index) {
        const auto& list = Storage::instance()->weapons;
        if (index >= list.size()) return -1;
        const CatalogWeapon& w = list[index];
        ShopItemUI* shop = game->menuUI->shopItem.Get();
        game->menuUI->OpenShop();
        shop->ShowItemData(w);  // the entry tapped
        PersistenData::SetCoin(PersistenData::Coin() + w.priceCoin);
        shop->BuyWithCoin();
        shop->HideShop();
        return PersistenData::GetWeaponLevel(w.id) == 0 ? w.id : -1;
    }
    /// The entry highlighted in the weapon choice, or -2 when none or several are.
    int Highlighted() {
        int found = -2, count = 0;
        for (const Ref<SelectWeaponPrefab>& e : game->ingameUI->currentListing)
            if (e && e->sprHighlight->gameObject().activeSelf()) found = e->connectWeaponID, ++count;
        return count == 1 ? found : -2;
    }
    /// Presses start and runs to the fight; the weapon in the player's hands then, -1 for none.
    int WeaponAtFight() {
        game->ingameUI->StartPlayGame();
        if (!RunToFight()) return -3;
        const CharacterFighting* f = Player()->GetComponent<CharacterFighting>();
        return f && f->hasWeapon() ? f->weapon->Definition().id : -1;
    }
};

TEST_F(WeaponChoice, AWeaponBoughtWithNoneChosenIsWhatTheNextMatchStartsWith) {
    AtMenu();
    const int bought = Buy(0);
    ASSERT_GE(bought, 0);
    EXPECT_EQ(PersistenData::UsingWeapon(), bought);
    game->LoadGameplay(Game::GameplayMode::QUICK_PLAY, -1);
    ASSERT_TRUE(Active(game->ingameUI->panelSelectWeapon));
    EXPECT_EQ(Highlighted(), bought) << "the choice opens on the weapon in use";
    EXPECT_EQ(WeaponAtFight(), bought);

    // A second purchase keeps the first choice; choosing "No Weapon" sticks across matches.
    game->LoadMenu(false);
    const int second = Buy(1);
    ASSERT_GE(second, 0);
    ASSERT_NE(second, bought);
    EXPECT_EQ(PersistenData::UsingWeapon(), bought);
    game->LoadGameplay(Game::GameplayMode::QUICK_PLAY, -1);
    EXPECT_EQ(Highlighted(), bought);
    game->ingameUI->UseWeapon(-1);
    EXPECT_EQ(WeaponAtFight(), -1);
    game->ingameUI->Replay();
    EXPECT_EQ(Highlighted(), -1);
    EXPECT_EQ(WeaponAtFight(), -1);
}

TEST_F(WeaponChoice, ASavedChoiceThePlayerDoesNotOwnStartsUnarmed) {
    // A damaged save: the chosen weapon's level is gone.
    AtMenu();
    const int owned = Storage::instance()->weapons[0].id, lost = Storage::instance()->weapons[1].id;
    PersistenData::SetWeaponLevel(owned, 0);
    prefs.SetInt("UsingWeapon", lost);
    game->LoadGameplay(Game::GameplayMode::QUICK_PLAY, -1);
    ASSERT_TRUE(Active(game->ingameUI->panelSelectWeapon));
    EXPECT_EQ(Highlighted(), -1) << "shown as \"No Weapon\"";
    EXPECT_EQ(WeaponAtFight(), -1) << "no weapon at level -1";
}

}  // namespace
}  // namespace rf::test
