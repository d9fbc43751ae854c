// The backpack in a real match: one button per owned weapon, drawing puts the weapon in the player's hands
// at its saved level once per wave, and only a living, unfrozen player in the fight draws.
#include <gtest/gtest.h>

#include "character/CharacterFighting.h"
#include "character/CharacterHealth.h"
#include "character/CharacterInformation.h"
#include "control/Controller.h"
#include "progress/PersistenData.h"
#include "screens/BackPackItemPrefab.h"
#include "screens/BackpackUI.h"
#include "screens/IngameUI.h"
#include "screens/MenuFixture.h"
#include "screens/ShopItemUI.h"
#include "weapons/Weapon.h"

namespace rf::test {
namespace {

// Plays a quick match from the menu scene. StartMatch fills in bag, and the other helpers read the
// running game, so weapons have to be saved first and StartMatch called before anything else.
class BackpackTest : public MenuTest {
  protected:
    BackpackUI* bag = nullptr;
    bool fought = false;

    void StartMatch() {
        // Saved before Load, so the game starts up with a reward record already carrying the
        // current day.
        PersistenData::SaveRewardProgress(0);
        Load();
        bag = game->backpackUI.Get();
        // In a helper, ASSERT only leaves the helper; the calling test goes on.
        ASSERT_TRUE(bag);
        // Added before the match loads, so the start of the fight cannot be missed.
        game->OnFightStart.Add(this, [this] { fought = true; });
        game->LoadGameplay(Game::GameplayMode::QUICK_PLAY, -1);
    }
    // Passes the weapon choice if it is open, then steps single frames until the fight starts. The
    // limit of 400 frames makes a match that never starts return false instead of hanging.
    bool RunToFight() {
        // Owning weapons brings up the weapon choice first.
        if (game->ingameUI->panelPregame->activeInHierarchy()) game->ingameUI->StartPlayGame();
        for (int i = 0; i < 400 && !fought; ++i) Frames(1);
        return fought;
    }
    // Returns null for an id without a button; the tests use the result directly, so ask only for
    // listed weapons.
    BackPackItemPrefab* Button(int id) {
        for (const Ref<BackPackItemPrefab>& b : bag->listItems)
            if (b && b->id == id) return b.Get();
        return nullptr;
    }
    CharacterInformation* Player() { return game->playerController->info.Get(); }
    // Null both when the player has no fighting component and when the hands are empty.
    Weapon* Held() {
        CharacterFighting* f = Player()->GetComponent<CharacterFighting>();
        return f ? f->weapon.Get() : nullptr;
    }
};

TEST_F(BackpackTest, OwnedWeaponsAreDrawnOncePerWaveAtTheirSavedLevel) {
    // Weapon 0 has a level that is easy to recognise later, and weapon 2 has level 0, which still
    // counts as owned.
    PersistenData::SetWeaponLevel(0, 4);
    PersistenData::SetWeaponLevel(2, 0);
    StartMatch();
    ASSERT_EQ(bag->listItems.size(), ShopItemUI::ListedWeapons().size()) << "one button per catalog weapon with a template";
    for (const Ref<BackPackItemPrefab>& b : bag->listItems)
        EXPECT_EQ(b->gameObject().activeSelf(), b->id == 0 || b->id == 2) << "owned only: weapon " << b->id;
    EXPECT_TRUE(bag->backPackGroup->activeSelf()) << "it holds weapons";
    EXPECT_FALSE(Shown(bag->backPackGroup)) << "an in-play control: not over the weapon choice";
    EXPECT_FALSE(bag->EquipWeapon(0)) << "not during the count-down";
    ASSERT_TRUE(RunToFight());
    EXPECT_TRUE(Shown(bag->backPackGroup));

    Click(bag->toggleButton);
    EXPECT_TRUE(bag->show);
    EXPECT_TRUE(Shown(&Button(0)->gameObject()));
    EXPECT_TRUE(Shown(&Button(2)->gameObject()));
    Click(Button(0)->button);
    ASSERT_TRUE(Held());
    EXPECT_EQ(Held()->Definition().id, 0);
    EXPECT_EQ(Held()->Level, 4);
    EXPECT_FALSE(bag->show) << "drawing closes the backpack";
    EXPECT_FALSE(Button(0)->gameObject().activeSelf());
    EXPECT_TRUE(Shown(bag->backPackGroup));
    EXPECT_FALSE(bag->EquipWeapon(0)) << "drawn already this wave";

    // Not in the backpack, or not owned any more: nothing.
    EXPECT_FALSE(bag->EquipWeapon(5));
    // Button 2 is still in the backpack, so the refusal shows that ownership is read from the save
    // at the moment of drawing. The level is put back for the steps below.
    PersistenData::SetWeaponLevel(2, -1);
    EXPECT_FALSE(bag->EquipWeapon(2));
    PersistenData::SetWeaponLevel(2, 0);

    Player()->Freeze(false);
    EXPECT_FALSE(bag->EquipWeapon(2)) << "frozen";
    Player()->DeFreeze();
    // The same weapon was refused twice above and is accepted now, so a refused draw does not use
    // up the weapon's turn in this wave.
    EXPECT_TRUE(bag->EquipWeapon(2));
    EXPECT_FALSE(bag->backPackGroup->activeSelf()) << "empty: the whole backpack goes";
}

TEST_F(BackpackTest, ADeadPlayerDrawsNothingAndNoWeaponsMeansNoBackpack) {
    PersistenData::SetWeaponLevel(2, 1);
    StartMatch();
    ASSERT_TRUE(RunToFight());
    CharacterHealth* h = Player()->GetComponent<CharacterHealth>();
    // Both fields are set by hand so that the single huge hit lands and kills; the assertion below
    // confirms it did.
    h->sinceSpawn = 10;
    h->CanTakeDamage = true;
    h->TakeDamage(100000, nullptr, false);
    ASSERT_FALSE(Player()->isAlive);
    // The weapon is owned and not yet drawn and the fight has started, so death is the one reason
    // left to refuse.
    EXPECT_FALSE(bag->EquipWeapon(2));

    // Weapon 2 is still owned in the save. The list handed in decides what the backpack holds, so
    // an empty one hides the group and all its buttons.
    bag->InitBackPack({});
    EXPECT_FALSE(bag->backPackGroup->activeSelf());
    for (const Ref<BackPackItemPrefab>& b : bag->listItems) EXPECT_FALSE(b->gameObject().activeSelf());
}

}  // namespace
}  // namespace rf::test
