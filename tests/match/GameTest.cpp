// The match controller in the real gameplay scene: the menu, setting up a quick-play match (names,
// layers, colours, health, controls, the map), clearing it, replacing it, rebuilding the player, weapons
// and the score of deaths.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "character/CharacterFighting.h"
#include "character/CharacterRenderer.h"
#include "control/Controller.h"
#include "engine/Log.h"
#include "match/Map.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/BackgroundSprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/DailyMissionController.h"
#include "progress/OutfitData.h"
#include "progress/PersistenData.h"
#include "progress/Storage.h"
#include "screens/IngameUI.h"
#include "screens/MenuUI.h"
#include "screens/MenuVisualEffectController.h"
#include "match/MatchFixture.h"
#include "weapons/ShowDamage.h"
#include "weapons/Weapon.h"

namespace rf::test {
namespace {

// Compares channel by channel, so that a failure names the channel. The tolerance is far below one
// step of an 8-bit colour, 1/255 or about 0.004.
void ExpectColor(Color got, Color want, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, 1e-4f) << what;
    EXPECT_NEAR(got.g, want.g, 1e-4f) << what;
    EXPECT_NEAR(got.b, want.b, 1e-4f) << what;
    EXPECT_NEAR(got.a, want.a, 1e-4f) << what;
}

using GameScene = MatchTest;

TEST_F(GameScene, FirstFrameShowsTheMenuWithNoMatch) {
    Game* game = LoadGameplayScene();
    ASSERT_TRUE(game);
    EXPECT_FALSE(game->inGameplay);
    EXPECT_TRUE(game->menuUI->Panel->activeSelf());
    EXPECT_FALSE(game->ingameUI->Panel->activeSelf());
    EXPECT_EQ(game->lbLevelOutMenu->text, "Level 1");
    EXPECT_EQ(game->mapBackground->sprite, game->bgSprites[Game::kMenuBackground]);
    EXPECT_EQ(Count<CharacterInformation>(), 0);
    EXPECT_EQ(Count<Map>(), 0);
    // -1 is the answer when nothing is saved, so 0 shows that starting up writes the first
    // outfit's entry.
    EXPECT_EQ(prefs.GetInt("Outfit0", -1), 0);
    EXPECT_EQ(Time::Get().targetFrameRate, 60);
    // Exactly one listener; a second would rebuild the player twice for one continue.
    EXPECT_EQ(game->SpawnPlayer.Count(), 1);
}

// Follows one sliding button and the growing play button through the first slide-in, then
// interrupts a second one with a match.
TEST_F(GameScene, MenuButtonsSlideInAndNeverDriftWhenInterrupted) {
    Game* game = LoadGameplayScene();  // LoadMenu(true) has run
    TweenPosition* shop = game->MenuButtonTween[0].Get();
    TweenScale* play = game->PlayButtonTween.Get();
    const Vec3 home = shop->to;
    // The tween's target is the rest position, and the button waits 122 units to the left of it.
    EXPECT_NEAR(shop->transform().localPosition().x, home.x - 122, 1e-3f);
    Frames(60);  // 1 s of real time: still waiting
    EXPECT_NEAR(shop->transform().localPosition().x, home.x - 122, 1e-3f);
    EXPECT_NEAR(play->transform().localScale().x, 0, 1e-3f);
    Frames(60);
    EXPECT_NEAR(shop->transform().localPosition().x, home.x, 1e-3f);
    EXPECT_NEAR(play->transform().localScale().x, 1, 1e-3f);

    // Leaving mid slide-in (straight into a match) and coming back keeps the same rest position.
    game->LoadMenu(false);
    Frames(2);
    game->LoadGameplay(Game::GameplayMode::QUICK_PLAY, -1);
    game->LoadMenu(false);
    // Without the long wait of LoadMenu(true), which had not moved the button after 60 frames,
    // LoadMenu(false) finishes within the same 60.
    Frames(60);
    EXPECT_NEAR(shop->transform().localPosition().x, home.x, 1e-3f);
    // The target is compared as well: if it were read again from a button stopped halfway, each
    // interruption would shift the rest position.
    EXPECT_EQ(shop->to, home);
}

TEST_F(GameScene, MenuCaptionFollowsTheSavedLevel) {
    Game* game = LoadGameplayScene();
    // Levels count from 0 and the caption from 1, so 6 reads as "Level 7".
    game->gameSession->SetLevel(6);  // as after a won level 5
    game->LoadMenu(false);
    EXPECT_EQ(game->lbLevelOutMenu->text, "Level 7");
}

TEST_F(GameScene, PlayControlStartsAQuickPlayMatch) {
    Game* game = LoadGameplayScene();
    game->menuUI->PlayGame();
    Frames(1);
    EXPECT_TRUE(game->inGameplay);
    EXPECT_EQ(game->playingMode, Game::GameplayMode::QUICK_PLAY);
    EXPECT_EQ(game->levelID, -1);
    EXPECT_FALSE(game->menuUI->Panel->activeSelf());
    EXPECT_TRUE(game->ingameUI->Panel->activeSelf());
    // Owning no weapon there is nothing to choose: the pre-game stage goes straight to the count-down.
    EXPECT_FALSE(game->ingameUI->panelPregame->activeSelf());
    EXPECT_TRUE(game->ingameUI->panelInplay->activeSelf());
    EXPECT_FALSE(game->visualEffect->visualObject->activeSelf());
    EXPECT_EQ(Count<CharacterInformation>(), 4);
}

TEST_F(GameScene, CommandLinePlaySkipsTheMenu) {
    Game::startInGameplay = true;
    Game* game = LoadGameplayScene();
    // The flag is static, so it outlives the scene; loading clears it, or the next scene would
    // skip the menu too.
    EXPECT_FALSE(Game::startInGameplay);
    EXPECT_TRUE(game->inGameplay);
    EXPECT_FALSE(game->menuUI->Panel->activeSelf());
    EXPECT_EQ(Count<CharacterInformation>(), 4);
    ASSERT_TRUE(game->playingMap);
}

// Walks the four slots of a new match; slot 0 is the player and the other three are opponents.
TEST_F(GameScene, StickmenGetNamesLayersColoursAndControl) {
    Game* game = LoadGameplayScene();
    game->LoadGameplay(Game::GameplayMode::QUICK_PLAY, -1);
    const char* names[] = {"You", "Enemy 2", "Enemy 3", "Enemy 4"};
    for (int i = 0; i < 4; ++i) {
        CharacterInformation* c = game->players[i].Get();
        ASSERT_TRUE(c) << "stickman " << i;
        EXPECT_EQ(c->gameObject().name, names[i]);
        // Each slot has its own layer, 9 to 12, on the stickman's whole tree of objects.
        EXPECT_TRUE(AllOnLayer(c->gameObject(), 9 + i)) << names[i] << " is not wholly on layer " << 9 + i;
        ExpectColor(c->characterRenderer->baseColor, game->playerColors[i], names[i]);
        Color legend = game->playerColors[i];
        // The legend keeps the slot's colour and changes only the opacity, 160/255 or about 0.63.
        legend.a = 160.0f / 255.0f;
        ExpectColor(game->ingameUI->sprHealthBar[i]->color, legend, std::string("legend of ") + names[i]);
        EXPECT_NE(c->activeOutfit, nullptr) << names[i] << " wears no outfit";

        AIController* ai = c->GetComponent<AIController>();
        ASSERT_TRUE(ai);
        // The player carries an AIController too, but switched off, since the controls steer that
        // stickman.
        EXPECT_EQ(ai->enabled(), i != 0) << names[i];
        if (i != 0) {
            // The list has one entry per slot, the opponent's own included, and entry 0 is the
            // player.
            EXPECT_EQ(ai->listEnemy.size(), 4u);
            EXPECT_EQ(ai->listEnemy[0].Get(), game->players[0].Get());
            EXPECT_EQ(ai->damageInfos.size(), 4u);
            EXPECT_GE(ai->rangeDelta, 0.2f);
            EXPECT_LE(ai->rangeDelta, 0.5f);
            EXPECT_EQ(ai->startDelay, 2);
        }
    }
    Controller* pc = game->playerController.Get();
    EXPECT_EQ(pc->info.Get(), game->players[0].Get());
    EXPECT_FALSE(pc->canControl);
    EXPECT_FALSE(pc->holdAttack);
    EXPECT_TRUE(pc->gameObject().activeSelf());
}

TEST_F(GameScene, HealthBarsAndDamageReduction) {
    Game* game = LoadGameplayScene();
    game->LoadGameplay(Game::GameplayMode::QUICK_PLAY, -1);
    for (int i = 0; i < 4; ++i) {
        CharacterHealth* h = Health(game->players[i].Get());
        const bool player = i == 0;
        // The player loses three quarters of a hit, so 10 costs him 7.5, while an opponent loses
        // all of it.
        EXPECT_FLOAT_EQ(h->damageReduceMultiplier, player ? 0.75f : 1.0f);
        ExpectColor(h->hpBar->color,
                    player ? Color{34 / 255.0f, 214 / 255.0f, 31 / 255.0f, 1}
                           : Color{218 / 255.0f, 55 / 255.0f, 53 / 255.0f, 1},
                    "bar " + std::to_string(i));
        EXPECT_FLOAT_EQ(h->hpGroup->transform.localScale().x, player ? 1.0f : 0.75f);
    }
}

TEST_F(GameScene, HealthComesFromTheOutfitAndTheLevel) {
    // Player health is 150 plus the outfit's bonus: 150 x 1.4 = 210 and 150 x 2.2 = 330. The
    // opponents' figures fit 100 growing by 1 % a level, compounded: 100 x 1.01^9 = 109.37 and 100
    // x 1.01^23 = 125.72.
    struct Case {
        int outfit, level;
        float player, opponent;
    };
    // Catalog outfits 0, 2 and 5 carry +0 %, +40 % and +120 % health.
    for (Case c : {Case{0, 0, 150, 100}, Case{2, 9, 210, 109.37f}, Case{5, 23, 330, 125.72f}}) {
        // The choices are saved before the scene is loaded, and each case loads its own scene, so
        // no case inherits the level or outfit of the one before.
        prefs.SetInt("UsingOutfit", c.outfit);
        prefs.SetInt("QuickPlayLevel", c.level);
        Game* game = LoadGameplayScene();
        game->LoadGameplay(Game::GameplayMode::QUICK_PLAY, -1);
        EXPECT_EQ(game->players[0]->activeOutfit->id, c.outfit);
        CharacterHealth* p = Health(game->players[0].Get());
        EXPECT_NEAR(p->maxHealth, c.player, 0.01f) << "outfit " << c.outfit;
        EXPECT_NEAR(p->currentHealth, c.player, 0.01f);
        EXPECT_TRUE(game->players[0]->isAlive);
        for (int i = 1; i < 4; ++i) {
            EXPECT_NEAR(Health(game->players[i].Get())->maxHealth, c.opponent, 0.01f) << "level " << c.level;
            EXPECT_TRUE(game->players[i]->isAlive);
        }
        EXPECT_EQ(game->AlivePlayers(), 4);
    }
}

TEST_F(GameScene, OutfitBonusScalesThePlayersBaseHealth) {
    Game* game = LoadGameplayScene();
    std::vector<OutfitData>& outfits = Storage::instance()->outfits;
    for (int bonus : {50, -20}) {
        OutfitData od;
        // The id equals the position the outfit is about to take in the list, which is the number
        // that UsingOutfit refers to.
        od.id = static_cast<int>(outfits.size());
        od.hpModifier = bonus;
        outfits.push_back(od);
    }
    const int first = static_cast<int>(outfits.size()) - 2;
    // 150 x 1.5 = 225 and 150 x 0.8 = 120, so a negative modifier lowers the health.
    for (auto [index, health] : {std::pair{first, 225.0f}, std::pair{first + 1, 120.0f}}) {
        prefs.SetInt("UsingOutfit", index);
        // The outfit is looked up when a match starts, so changing the saved number is enough and
        // the scene need not be loaded again.
        game->StartNewGame();
        EXPECT_NEAR(Health(game->players[0].Get())->maxHealth, health, 0.01f) << "outfit " << index;
        game->LoadMenu(false);
        Frames(1);
    }
}

TEST_F(GameScene, ADamagedOutfitSaveFallsBackToThePlainOutfit) {
    // 99 stands for a number with no outfit behind it; the match must still start, with outfit 0
    // and its plain 150 health.
    prefs.SetInt("UsingOutfit", 99);
    Game* game = LoadGameplayScene();
    game->LoadGameplay(Game::GameplayMode::QUICK_PLAY, -1);
    ASSERT_TRUE(game->players[0]->activeOutfit);
    EXPECT_EQ(game->players[0]->activeOutfit->id, 0);
    EXPECT_NEAR(Health(game->players[0].Get())->maxHealth, 150, 0.01f);
}

TEST_F(GameScene, TheWavesMapIsPlayedWithItsBackgroundAndStartPoints) {
    Game* game = LoadGameplayScene();
    game->LoadGameplay(Game::GameplayMode::QUICK_PLAY, -1);
    Map* map = game->playingMap.Get();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->id, game->gameSession->currentMapID);
    // The saved group is the map's backgroundID, the same number that picks the background sprite.
    EXPECT_EQ(PersistenData::LastPlayedGroup(), map->backgroundID);
    EXPECT_EQ(game->mapBackground->sprite, game->bgSprites[map->backgroundID]);
    EXPECT_EQ(map->transform().position(), (Vec3{0, 0, 0}));
    for (int i = 0; i < 4; ++i) {
        Vec3 root = game->players[i]->transform().position();
        Vec3 spawn = map->spawnPosition[i]->position();
        // Here the root transforms are compared; whether the physical bodies follow is the next
        // test's matter.
        EXPECT_NEAR((root - spawn).Magnitude(), 0, 1e-4f) << "stickman " << i;
    }
}

TEST_F(GameScene, StickmenPhysicallyStartOnTheirStartPoints) {
    // The stickmen are made at the origin and then moved as a whole; their bodies must follow.
    Game* game = LoadGameplayScene();
    game->LoadGameplay(Game::GameplayMode::QUICK_PLAY, -1);
    Frames(2);
    for (int i = 0; i < 4; ++i) {
        Vec3 spawn = game->playingMap->spawnPosition[i]->position();
        Collider* hip = game->players[i]->transform().Find("Hip")->gameObject().GetComponent<Collider>();
        // Asks the hip's collider for its point nearest to one unit above the start point. A body
        // left at the origin would answer with a point near the origin, however right its
        // transform looks.
        Vec3 near = hip->ClosestPoint(spawn + Vec3{0, 1, 0});
        EXPECT_LT((near - (spawn + Vec3{0, 1, 0})).Magnitude(), 0.5f)
            << "stickman " << i << "'s hip is simulated at (" << near.y << ", " << near.z
            << "), start point (" << spawn.y << ", " << spawn.z << ")";
    }
}

TEST_F(GameScene, OfTwoMapsSharingAnIdOnlyTheFirstIsPlayed) {
    Game* game = LoadGameplayScene();
    game->mapPrefabs = {runtime.assets().Load<Template>("templates/twins/twinA.json"),
                        runtime.assets().Load<Template>("templates/twins/twinB.json")};
    std::vector<const Map*> pool;
    // The pool points into the templates that mapPrefabs keeps loaded, so that list must stay in
    // place as long as this session is used.
    for (auto& t : game->mapPrefabs) pool.push_back(t->Root().GetComponent<Map>());
    game->gameSession = std::make_unique<QuickplayMode>(pool);
    // Several matches in a row, as a single one could hit on TwinA by chance.
    for (int match = 0; match < 5; ++match) {
        game->StartNewGame();
        ASSERT_TRUE(game->playingMap);
        EXPECT_EQ(game->playingMap->name(), "TwinA");
        EXPECT_EQ(game->mapBackground->sprite, game->bgSprites[1]);
    }
    // Replaced maps disappear only at the end of the frame; after it a single map is left of the
    // five matches.
    Frames(1);
    EXPECT_EQ(Count<Map>(), 1);
}

TEST_F(GameScene, LeavingForTheMenuDestroysEverythingTheMatchOwns) {
    Game* game = LoadGameplayScene();
    // Puts the weapon with id 3 into the pool, from which SpawnWeapon picks by id.
    game->weaponPool.push_back(runtime.assets().Load<Template>("templates/weapons/test_gun.json"));
    game->LoadGameplay(Game::GameplayMode::QUICK_PLAY, -1);
    // One weapon lies loose and the next is held, since both kinds have to go with the match.
    ASSERT_TRUE(game->SpawnWeapon(3, nullptr, {0, 2, 0}, false, 0));
    ASSERT_TRUE(game->SpawnWeapon(3, game->players[1].Get(), {0, 0, 0}, true, 0));
    Frames(5);
    ASSERT_EQ(Count<Weapon>(), 2);
    Ref<CharacterInformation> oldPlayer = game->players[0];
    Ref<Map> oldMap = game->playingMap;

    game->LoadMenu(false);
    // The record is empty at once, while the objects themselves are counted after a frame, when
    // the destruction has taken effect.
    EXPECT_TRUE(game->drops.weaponCreated.empty());
    Frames(1);
    EXPECT_FALSE(oldPlayer);
    EXPECT_FALSE(oldMap);
    EXPECT_EQ(Count<CharacterInformation>(), 0);
    EXPECT_EQ(Count<Map>(), 0);
    EXPECT_EQ(Count<Weapon>(), 0);
    EXPECT_FALSE(game->inGameplay);
    EXPECT_TRUE(game->menuUI->Panel->activeSelf());
    EXPECT_EQ(game->mapBackground->sprite, game->bgSprites[Game::kMenuBackground]);
}

TEST_F(GameScene, ANewMatchReplacesTheOldOne) {
    Game* game = LoadGameplayScene();
    game->LoadGameplay(Game::GameplayMode::QUICK_PLAY, -1);
    Frames(3);
    // The old pointers serve for comparing addresses only and are not followed after the restart.
    std::set<CharacterInformation*> first;
    for (auto& p : game->players) first.insert(p.Get());
    // A count other than 0, so that a stickman carried over with its old counters would show.
    game->players[0]->kills = 5;

    game->StartNewGame();  // the replay control
    Frames(1);
    EXPECT_EQ(Count<CharacterInformation>(), 4);
    EXPECT_EQ(Count<Map>(), 1);
    for (auto& p : game->players) {
        ASSERT_TRUE(p);
        EXPECT_EQ(first.count(p.Get()), 0u) << "a stickman of the old match survived";
        EXPECT_EQ(p->kills, 0);
    }
    EXPECT_EQ(game->playerController->info.Get(), game->players[0].Get());
    // One listener on the new player's death; a second would handle a single death twice.
    EXPECT_EQ(Health(game->players[0].Get())->OnStickmanDie.Count(), 1);
}

TEST_F(GameScene, AContinueRebuildsOnlyThePlayer) {
    Game* game = LoadGameplayScene();
    game->LoadGameplay(Game::GameplayMode::QUICK_PLAY, -1);
    Frames(2);
    Ref<CharacterInformation> oldPlayer = game->players[0];
    Ref<CharacterInformation> opponent = game->players[2];

    EXPECT_EQ(game->SpawnPlayer.Count(), 1);  // PlayerSpawn, once
    game->SpawnPlayer.Raise();
    Frames(1);
    CharacterInformation* p = game->players[0].Get();
    ASSERT_TRUE(p);
    EXPECT_FALSE(oldPlayer);
    EXPECT_EQ(game->players[2].Get(), opponent.Get());
    EXPECT_EQ(p->gameObject().name, "You");
    EXPECT_TRUE(AllOnLayer(p->gameObject(), 9));
    // At the origin, not on the start point: the rebuild alone does not place the player. The
    // continue in GameFlowTest, which goes through CompleteMethod, does find him on his start
    // point.
    EXPECT_EQ(p->transform().position(), (Vec3{0, 0, 0}));
    EXPECT_EQ(game->playerController->info.Get(), p);
    EXPECT_FALSE(p->GetComponent<AIController>()->enabled());
    EXPECT_FLOAT_EQ(Health(p)->damageReduceMultiplier, 0.75f);
    // The opponents' lists must be pointed at the new player, or they would go on aiming at a
    // stickman that is gone.
    EXPECT_EQ(opponent->GetComponent<AIController>()->listEnemy[0].Get(), p);
    EXPECT_EQ(Count<CharacterInformation>(), 4);
}

/// Damage numbers in flight (the template label stays hidden).
int NumbersShown(const Game* game) {
    int n = 0;
    for (Transform* t : game->damageDisplay->transform().children())
        if (t->gameObject().activeSelf()) ++n;
    return n;
}

TEST_F(GameScene, EveryStickmanOfTheMatchShowsItsHealthLossAsANumber) {
    Game* game = LoadGameplayScene();
    ASSERT_TRUE(game->damageDisplay);
    game->LoadGameplay(Game::GameplayMode::QUICK_PLAY, -1);
    Frames(2);
    // Numbers are counted against this baseline, and no frame passes during the next three hits,
    // so none can fade before the count.
    const int before = NumbersShown(game);
    for (auto& p : game->players) {
        Health(p.Get())->sinceSpawn = 10;  // past the spawn protection
        Health(p.Get())->sinceDamage = 10;
    }
    CharacterInformation* player = game->players[0].Get();
    // 10 as a headshot costs 18, a factor of 1.8, and is shown in size 50.
    Health(game->players[1].Get())->TakeDamage(10, player, true);
    // New numbers are added at the end, so the last child belongs to the latest hit.
    Text* last = game->damageDisplay->transform().children().back()->gameObject().GetComponent<Text>();
    EXPECT_NE(last->text.find("18"), std::string::npos) << last->text << ": the headshot's loss";
    EXPECT_EQ(last->fontSize, 50);
    Health(player)->TakeDamage(10, game->players[2].Get(), false);  // 7.5 lost: shown rounded to even
    last = game->damageDisplay->transform().children().back()->gameObject().GetComponent<Text>();
    EXPECT_NE(last->text.find("8"), std::string::npos) << last->text;
    Health(game->players[3].Get())->TakeDamage(10, nullptr, false);
    EXPECT_EQ(NumbersShown(game), before + 3);
    // A stickman the match did not spawn shows nothing.
    CharacterInformation* extra = Instantiate(*game->playerPrefab, Vec3{0, 0, 0}, Quat::Identity())
                                      ->GetComponent<CharacterInformation>();
    Health(extra)->Respawn(100);
    Health(extra)->sinceSpawn = 10;
    Health(extra)->sinceDamage = 10;
    Health(extra)->TakeDamage(10, nullptr, false);
    // Shows that the hit did land, so the missing number can only come from the missing listener.
    EXPECT_LT(Health(extra)->currentHealth, 100);
    EXPECT_EQ(NumbersShown(game), before + 3);

    // The stickman rebuilt by a continue shows his too, once.
    game->PlayerSpawn();
    Frames(1);
    CharacterInformation* rebuilt = game->players[0].Get();
    ASSERT_TRUE(rebuilt);
    // One listener, or the rebuilt player's loss would appear as two numbers.
    EXPECT_EQ(Health(rebuilt)->OnHealthLost.Count(), 1);
    Health(rebuilt)->Respawn(100);  // as the continue's revive does
    Health(rebuilt)->sinceSpawn = 10;
    Health(rebuilt)->sinceDamage = 10;
    Health(rebuilt)->TakeDamage(10, nullptr, false);
    EXPECT_LT(Health(rebuilt)->currentHealth, 100);
    // The three earlier numbers are still up after the single frame above.
    EXPECT_EQ(NumbersShown(game), before + 4);
}

TEST_F(GameScene, ThePlayersDamageHeadshotsAndPickupsCountForTheMissions) {
    PersistenData::SetMissionDay(CalendarDate::Today());  // today's missions, not a new day's
    const MissionType kinds[] = {MissionType::DealDamage, MissionType::Headshot, MissionType::PickUpWeapon};
    for (int slot = 0; slot < 3; ++slot) {
        PersistenData::SetMissionType(slot, static_cast<int>(kinds[slot]));
        // Far beyond the 1035 points of damage credited here, so no mission is completed and
        // progress simply adds up.
        PersistenData::SetMissionAmount(slot, 1e6f);
        PersistenData::SetMissionProgress(slot, 0);
    }
    Game* game = LoadGameplayScene();
    game->weaponPool.push_back(runtime.assets().Load<Template>("templates/weapons/test_gun.json"));
    game->LoadGameplay(Game::GameplayMode::QUICK_PLAY, -1);
    for (auto& p : game->players) {
        Health(p.Get())->sinceSpawn = 10;  // past the spawn protection
        Health(p.Get())->sinceDamage = 10;
    }
    CharacterInformation* player = game->players[0].Get();
    auto progress = [](int slot) { return PersistenData::MissionProgress(slot); };

    Health(game->players[1].Get())->TakeDamage(10, player, true);
    EXPECT_FLOAT_EQ(progress(0), 10) << "damage as dealt, before the headshot factor";
    EXPECT_FLOAT_EQ(progress(1), 1);
    Health(game->players[2].Get())->TakeDamage(20, player, false);
    EXPECT_FLOAT_EQ(progress(0), 30);
    EXPECT_FLOAT_EQ(progress(1), 1) << "a body hit is no headshot";
    // Hits the player did not deal count for nothing.
    Health(player)->TakeDamage(15, game->players[1].Get(), true);
    // Slot 1 was already hit above, so the time since its last damage is raised again before the
    // next hit.
    Health(game->players[1].Get())->sinceDamage = 10;
    Health(game->players[1].Get())->TakeDamage(15, game->players[2].Get(), true);
    Health(game->players[2].Get())->sinceDamage = 10;
    Health(game->players[2].Get())->TakeDamage(15, nullptr, true);
    EXPECT_FLOAT_EQ(progress(0), 30);
    EXPECT_FLOAT_EQ(progress(1), 1);
    // A killing headshot counts once, like any other.
    Health(game->players[3].Get())->TakeDamage(1000, player, true);
    EXPECT_FALSE(game->players[3]->isAlive);
    // The whole 1000 counts, 30 + 1000 = 1030, although the target has only about 100 health.
    EXPECT_FLOAT_EQ(progress(0), 1030);
    EXPECT_FLOAT_EQ(progress(1), 2);

    // Spawned straight into the player's hand, which counts as a pickup too.
    ASSERT_TRUE(game->SpawnWeapon(3, player, {0, 0, 0}, true, 0));
    EXPECT_FLOAT_EQ(progress(2), 1);
    ASSERT_TRUE(game->SpawnWeapon(3, game->players[1].Get(), {0, 0, 0}, true, 0));
    EXPECT_FLOAT_EQ(progress(2), 1) << "an opponent's pickup";

    // The player rebuilt by a continue counts; the stickman he replaced no longer does.
    Ref<CharacterInformation> old = game->players[0];
    game->PlayerSpawn();
    CharacterInformation* rebuilt = game->players[0].Get();
    ASSERT_TRUE(rebuilt);
    ASSERT_TRUE(game->SpawnWeapon(3, rebuilt, {0, 0, 0}, true, 0));
    EXPECT_FLOAT_EQ(progress(2), 2);
    Health(rebuilt)->Respawn(100);  // as the continue's revive does
    Health(rebuilt)->sinceSpawn = 10;
    // Slot 2 has lost 20 and 15 x 1.8 = 27 so far, so it survives the 5 x 1.8 = 9 to come.
    Health(game->players[2].Get())->sinceDamage = 10;
    Health(game->players[2].Get())->TakeDamage(5, rebuilt, true);
    EXPECT_FLOAT_EQ(progress(0), 1035);
    EXPECT_FLOAT_EQ(progress(1), 3);
    if (CharacterInformation* o = old.Get()) {  // destroyed at the end of the frame
        // The replaced stickman loses his player mark, so a hit he deals before he vanishes adds
        // nothing and progress stays at 1035.
        EXPECT_FALSE(o->isPlayer);
        Health(game->players[1].Get())->sinceDamage = 10;
        Health(game->players[1].Get())->TakeDamage(5, o, true);
        EXPECT_FLOAT_EQ(progress(0), 1035);
    }
}

TEST_F(GameScene, SpawnedWeaponsAreRecordedHeldOrSpinning) {
    Game* game = LoadGameplayScene();
    game->weaponPool.push_back(runtime.assets().Load<Template>("templates/weapons/test_gun.json"));
    game->LoadGameplay(Game::GameplayMode::QUICK_PLAY, -1);

    // An id that is not in the pool gives null and leaves no record.
    EXPECT_EQ(game->SpawnWeapon(42, nullptr, {0, 0, 0}, false, 0), nullptr);
    EXPECT_TRUE(game->drops.weaponCreated.empty());

    Weapon* loose = game->SpawnWeapon(3, nullptr, {0, 3, -2}, false, 4);
    ASSERT_TRUE(loose);
    EXPECT_EQ(loose->Level, 4);
    EXPECT_EQ(loose->currentAmmo, 18);
    EXPECT_NEAR((loose->transform().position() - Vec3{0, 3, -2}).Magnitude(), 0, 1e-5f);
    EXPECT_NEAR(loose->transform().forward().x, 1, 1e-4f);  // Euler (0, 90, 0)
    Frames(2);
    // The absolute value is taken because the spin may go either way.
    EXPECT_GT(std::fabs(loose->body()->angularVelocity().x), 1) << "a dropped weapon spins";

    CharacterInformation* holder = game->players[1].Get();
    Weapon* held = game->SpawnWeapon(3, holder, {0, 0, 0}, true, 0);
    Weapon* refused = game->SpawnWeapon(3, holder, {0, 0, 0}, false, 0);
    EXPECT_EQ(held->owner.Get(), holder);
    EXPECT_EQ(refused->owner.Get(), nullptr);  // already armed: left to the holder, still recorded
    // The loose, the held and the refused weapon: the record does not depend on whether somebody
    // holds it.
    EXPECT_EQ(game->drops.weaponCreated.size(), 3u);
}

TEST_F(GameScene, OpponentsDeathsScoreWhileThePlayerLives) {
    PersistenData::SetMissionDay(CalendarDate::Today());  // today's missions, not a new day's
    prefs.SetInt("DailyMissionType0", static_cast<int>(MissionType::Kill));
    prefs.SetFloat("DailyMissionAmount0", 20);
    Game* game = LoadGameplayScene();
    game->LoadGameplay(Game::GameplayMode::QUICK_PLAY, -1);
    for (auto& p : game->players) {
        Health(p.Get())->sinceSpawn = 10;  // past the spawn protection
        Health(p.Get())->sinceDamage = 10;
    }
    CharacterInformation* player = game->players[0].Get();
    Health(game->players[1].Get())->TakeDamage(1000, player, false);
    Health(game->players[2].Get())->TakeDamage(1000, nullptr, false);
    // The player's kill brings 100 and the kill by nobody 50.
    EXPECT_FLOAT_EQ(game->gameSession->currentLevelPoint, 150);
    EXPECT_FLOAT_EQ(prefs.GetFloat("DailyMissionProgress0", 0), 1);
    EXPECT_EQ(game->AlivePlayers(), 2);

    // 1000 x 0.75 = 750 is far above the player's 150 health, so he dies in spite of the
    // reduction.
    Health(player)->TakeDamage(1000, game->players[3].Get(), false);
    Health(game->players[3].Get())->TakeDamage(1000, player, false);  // the player lies dead: no score
    EXPECT_FLOAT_EQ(game->gameSession->currentLevelPoint, 150);
    // Mission credit asks who killed, not whether he still lives, so the dead player's kill counts
    // here though it scored nothing.
    EXPECT_FLOAT_EQ(prefs.GetFloat("DailyMissionProgress0", 0), 2);
}

TEST_F(GameScene, DestroyingTheControllerLeavesNoListenerBehind) {
    Game* game = LoadGameplayScene();
    game->LoadGameplay(Game::GameplayMode::QUICK_PLAY, -1);
    Ref<CharacterInformation> stickman = game->players[1];
    Ref<CharacterHealth> health = Health(stickman.Get());
    // One listener each beforehand, so that the zeros below show a removal and not events that
    // never had a listener.
    ASSERT_EQ(health->OnStickmanDie.Count(), 1);
    ASSERT_EQ(health->OnHealthLost.Count(), 1);
    ASSERT_EQ(stickman->OnPlayerRun.Count(), 1);
    ASSERT_EQ(stickman->OnPlayerPickUpWeapon.Count(), 1);
    Destroy(&game->gameObject());
    Frames(1);
    EXPECT_FALSE(Game::In(scene()));
    ASSERT_TRUE(health);  // the stickmen are not the controller's children
    // A listener left on a stickman that outlives the controller would call into a destroyed
    // object.
    EXPECT_EQ(health->OnStickmanDie.Count(), 0);
    EXPECT_EQ(health->OnHealthLost.Count(), 0);
    EXPECT_EQ(stickman->OnPlayerRun.Count(), 0);
    EXPECT_EQ(stickman->OnPlayerPickUpWeapon.Count(), 0);
}

}  // namespace
}  // namespace rf::test
