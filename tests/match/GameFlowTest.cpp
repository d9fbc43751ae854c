// The level and wave flow in the real gameplay scene: the hold before the fight, count-down timings,
// completing a level in one or two waves, kill credit and missions, the one continue per wave and its late
// cases, pause, weapon drops, crate waves and the first wave's weapon.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "character/CharacterFighting.h"
#include "match/FlowFixture.h"
#include "match/Map.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "progress/PersistenData.h"
#include "screens/WatchVideoContinue.h"
#include "weapons/Bullet.h"
#include "weapons/Weapon.h"

namespace rf::test {
namespace {

using GameFlow = FlowTest;

/// What a held match must keep: every stickman's health, pose and counters, the level points, and no
/// projectile, dropped weapon or crate.
struct HeldState {
    std::vector<float> health;
    std::vector<Vec3> body;
    // Three entries per stickman in slot order, kills, headshots and damage cut to a whole number,
    // so that one comparison covers all twelve.
    std::vector<int> counters;
    float points = 0;
};

// Takes one snapshot once the opponents are armed and compares against it each second before start
// and each frame of the count-down. The last part is the counter-check: the same opponents must
// move and shoot once released, or the quiet before would prove nothing.
TEST_F(GameFlow, PreGameAndCountDownHoldEveryStickmanUntilTheFight) {
    // An owned weapon keeps the choice up until start is pressed; the opponents are armed, so any of them
    // that acted would shoot.
    PersistenData::SetWeaponLevel(0, 0);
    Start(0);
    ASSERT_TRUE(Active(game->ingameUI->panelPregame));
    ASSERT_FALSE(game->IsRoutineRunning(game->flow.countCoro));
    ASSERT_GE(game->weaponPool.size(), 3u);
    // Slots 1 to 3 are the opponents, each handed a different pool entry; the size check above
    // keeps the index, at most 2, inside the pool.
    for (int i = 1; i < 4; ++i) {
        const int id = game->weaponPool[i - 1]->Root().GetComponent<Weapon>()->Definition().id;
        ASSERT_TRUE(game->SpawnWeapon(id, P(i), Vec3{0, 0, 0}, true, 0));
    }
    int shots = 0;
    game->events->OnShot.Add(this, [&shots](Weapon&) { ++shots; });
    auto take = [this] {
        HeldState s;
        for (int i = 0; i < 4; ++i) {
            CharacterInformation* c = P(i);
            s.health.push_back(Health(c)->currentHealth);
            s.body.push_back(c->mainRig->position());
            s.counters.insert(s.counters.end(), {c->kills, c->headShots, static_cast<int>(c->damage)});
        }
        s.points = game->gameSession->currentLevelPoint;
        return s;
    };
    const HeldState before = take();
    auto expectHeld = [&](const std::string& when) {
        const HeldState now = take();
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(P(i)->freeze) << when << ": stickman " << i;
            EXPECT_TRUE(P(i)->isAlive) << when << ": stickman " << i;
            EXPECT_EQ(now.health[i], before.health[i]) << when << ": stickman " << i;
            EXPECT_LT((now.body[i] - before.body[i]).Magnitude(), 1e-3f) << when << ": stickman " << i;
        }
        EXPECT_EQ(now.counters, before.counters) << when;
        EXPECT_EQ(now.points, before.points) << when;
        EXPECT_EQ(Count<Bullet>(), 0) << when;
        EXPECT_EQ(shots, 0) << when;
        EXPECT_EQ(game->drops.weaponCreated.size(), 3u) << when << ": only the weapons handed out, no drop";
        EXPECT_TRUE(game->drops.createdBox.empty()) << when;
        EXPECT_FALSE(game->playerController->canControl) << when;
    };
    for (int s = 1; s <= 10; ++s) {
        Seconds(1);
        expectHeld("pre-game, " + std::to_string(s) + " s");
    }
    EXPECT_FALSE(fought);

    game->ingameUI->StartPlayGame();
    // The check runs before the step, so the frame that starts the fight ends the loop unchecked.
    // 200 frames are about 3.3 s, enough for a count-down of 2.75 s, and the limit keeps a stuck
    // count-down from looping for ever.
    for (int frame = 0; !fought && frame < 200; ++frame) {
        expectHeld("count-down '" + CentreText() + "'");
        Frames(1);
    }
    ASSERT_TRUE(fought);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(P(i)->freeze);

    // Released, the armed opponents go for each other: they move and shoot within seconds.
    float moved = 0;
    // Stops as soon as both a shot and half a unit of movement were seen, after 15 s at the
    // latest. moved keeps the largest distance so far, so an opponent that returns or disappears
    // does not lower it.
    for (int frame = 0; frame < 60 * 15 && (shots == 0 || moved < 0.5f); ++frame) {
        Frames(1);
        for (int i = 1; i < 4; ++i)
            if (P(i)) moved = std::max(moved, (P(i)->mainRig->position() - before.body[i]).Magnitude());
    }
    EXPECT_GT(shots, 0);
    EXPECT_GE(moved, 0.5f);
    game->events->OnShot.Remove(this);
}

TEST_F(GameFlow, CountDownShowsItsNumbersThenReleasesTheFight) {
    Start();
    const float t0 = Time::Get().time;
    struct Seen {
        std::string text;
        float at;
    };
    std::vector<Seen> seen{{CentreText(), 0}};
    float controlsOnAt = -1;
    for (int i = 0; i < 200; ++i) {
        Frames(1);
        if (CentreText() != seen.back().text) seen.push_back({CentreText(), Time::Get().time - t0});
        // -1 stands for not yet; testing for it keeps the first moment of control and ignores the
        // later frames.
        if (controlsOnAt < 0 && game->playerController->canControl) controlsOnAt = Time::Get().time - t0;
    }
    ASSERT_GE(seen.size(), 5u);
    const char* texts[] = {"3", "2", "1", "Fight!", ""};
    // Each number stays 0.75 s, so "Fight!" comes at 3 x 0.75 = 2.25 s; it stays 0.5 s and clears
    // at 2.75 s, the moment control is handed over.
    const float times[] = {0, 0.75f, 1.5f, 2.25f, 2.75f};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(seen[i].text, texts[i]);
        // A change is noticed only after a whole frame, so the times may be off by one and a half
        // frames, 0.025 s.
        EXPECT_NEAR(seen[i].at, times[i], 1.5f / 60) << "'" << texts[i] << "'";
    }
    EXPECT_NEAR(controlsOnAt, 2.75f, 1.5f / 60);
    EXPECT_TRUE(game->drops.allowSpawn);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(P(i)->freeze);
}

// Kills credited to nobody bring 50 points each, so three of them make 150, enough for level 0 in
// one wave.
TEST_F(GameFlow, LevelZeroIsCompletedByTheFirstWaveWhoeverKills) {
    Start(0);
    ASSERT_TRUE(RunToFight());
    KillOpponents(nullptr);
    EXPECT_TRUE(game->flow.isWinQuickPlay);
    EXPECT_TRUE(game->flow.callingEndGame);
    EXPECT_EQ(CentreText(), "Level Completed!");
    EXPECT_NEAR(game->gameSession->currentLevelPoint, 150, 1e-4f);

    // 2.4 s and then 0.2 s more fall on either side of the 2.5 s wait, which pins the moment down
    // without relying on an exact frame.
    Seconds(2.4f);
    EXPECT_FALSE(Active(game->ingameUI->panelPostGame)) << "the panel waits 2.5 s";
    Seconds(0.2f);
    EXPECT_TRUE(Active(game->ingameUI->panelPostGame));
    EXPECT_EQ(game->ingameUI->lbMissionLevel->text, "Level 1 completed");
    EXPECT_EQ(game->ingameUI->lbWinOrLose->text, "You Win");
    // Levels are saved counting from 0 and shown counting from 1: level 0 is announced as "Level
    // 1", and 1 is saved as the next to play.
    EXPECT_EQ(prefs.GetInt("QuickPlayLevel", -1), 1);
    EXPECT_EQ(PersistenData::Coin(), 25) << "the level's coins, nothing for kills by nobody";
    EXPECT_FALSE(game->inGameplay);
    EXPECT_FALSE(game->flow.callingEndGame);
}

// Three kills by nobody give 3 x 50 = 150 points, just under level 9's 155.13, so the wave ends
// without a win. The points carry over, and the same kills in the second wave bring 300.
TEST_F(GameFlow, LevelNineNeedsASecondWaveAfterThreeAssists) {
    Start(9);
    ASSERT_TRUE(RunToFight());
    Ref<Map> firstMap = game->playingMap;
    KillOpponents(nullptr);
    EXPECT_FALSE(game->flow.isWinQuickPlay) << "150 points against 155.13";
    const std::set<std::string> taunts = {"Good!",    "You got'em",   "Get rekt",    "Next! Please",
                                          "Too Easy", "I want more!", "Look at me!", "Master of stickman"};
    EXPECT_EQ(taunts.count(CentreText()), 1u) << CentreText();
    EXPECT_EQ(Time::Get().timeScale, 0.5f);
    // The physics step is halved along with the time scale, 1/60 to 1/120 s, so a slowed frame
    // still holds one step; both must return to normal afterwards.
    EXPECT_NEAR(Time::Get().fixedDeltaTime, 1.0f / 120, 1e-6f);
    EXPECT_EQ(Player()->waves, 1);
    EXPECT_FALSE(game->drops.allowSpawn);

    Frames(61);  // one real second of slow motion
    EXPECT_EQ(Time::Get().timeScale, 1);
    EXPECT_NEAR(Time::Get().fixedDeltaTime, 1.0f / 60, 1e-6f);
    EXPECT_FALSE(firstMap);
    ASSERT_TRUE(game->playingMap);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(P(i)->isAlive) << "stickman " << i << " is back for the new wave";
        EXPECT_TRUE(P(i)->freeze);
    }
    EXPECT_FALSE(game->flow.alreadyShowRespawn) << "the new wave has its own continue offer";

    ASSERT_TRUE(RunToFight());
    // The stickmen slid onto the new map's start points.
    for (int i = 0; i < 4; ++i) {
        const Vec3 spawn = game->playingMap->spawnPosition[i]->position();
        EXPECT_LT((P(i)->mainRig->position() - spawn).Magnitude(), 2.5f) << "stickman " << i;
    }
    KillOpponents(nullptr);
    EXPECT_TRUE(game->flow.isWinQuickPlay) << "300 points";
    Seconds(2.6f);
    EXPECT_EQ(prefs.GetInt("QuickPlayLevel", -1), 10);
}

// Level 9 again, where the points show who was credited: 100 for the player's kill, 50 for
// another's and 50 for a stickman killed by itself.
TEST_F(GameFlow, APlayersKillScoresMoreAndCountsForTheMission) {
    PersistenData::SetMissionDay(CalendarDate::Today());  // today's missions, not a new day's
    prefs.SetInt("DailyMissionType0", 0);  // a kill mission of 20
    prefs.SetFloat("DailyMissionAmount0", 20);
    Start(9);
    ASSERT_TRUE(RunToFight());
    Kill(P(1), Player());
    EXPECT_NEAR(game->gameSession->currentLevelPoint, 100, 1e-4f);
    EXPECT_NEAR(prefs.GetFloat("DailyMissionProgress0", 0), 1, 1e-6f);
    Kill(P(2), P(3));
    EXPECT_NEAR(game->gameSession->currentLevelPoint, 150, 1e-4f);
    EXPECT_NEAR(prefs.GetFloat("DailyMissionProgress0", 0), 1, 1e-6f)
        << "another's kill is no mission progress";
    Kill(P(3), P(3));
    EXPECT_NEAR(game->gameSession->currentLevelPoint, 200, 1e-4f);
    EXPECT_TRUE(game->flow.isWinQuickPlay);
    EXPECT_NEAR(prefs.GetFloat("DailyMissionProgress0", 0), 1, 1e-6f);
}

// Two deaths in one wave: the first is offered a continue and the second ends the level.
TEST_F(GameFlow, OneContinuePerWave) {
    Start(9);
    ASSERT_TRUE(RunToFight());
    Ref<CharacterInformation> first = Player();
    Kill(Player(), P(1));
    // 0.45 s and 0.55 s after the death bracket the half-second delay of the offer.
    Seconds(0.45f);
    EXPECT_FALSE(game->watchToContinue->counting);
    Seconds(0.1f);
    ASSERT_TRUE(game->watchToContinue->counting) << "the offer 0.5 s after the death";
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(P(i)->freeze);
    EXPECT_FALSE(game->playerController->canControl);

    game->CompleteMethod();  // the advert's reward
    Frames(1);
    EXPECT_FALSE(first) << "the dead stickman is replaced";
    ASSERT_TRUE(Player());
    EXPECT_TRUE(Player()->isAlive);
    const Vec3 start = game->playingMap->spawnPosition[0]->position();
    EXPECT_LT(std::abs(Player()->mainRig->position().z - start.z), 1.5f) << "on the player's start point";
    EXPECT_FALSE(Player()->GetComponent<CharacterHealth>()->CanTakeDamage) << "immortal for 5 s";
    EXPECT_FALSE(game->watchToContinue->counting);
    EXPECT_TRUE(game->playerController->canControl);
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(P(i)->freeze);

    Kill(Player(), P(2));
    Seconds(0.55f);
    EXPECT_FALSE(game->watchToContinue->counting) << "no second offer in the wave";
    EXPECT_EQ(CentreText(), "Level Failed!");
    EXPECT_TRUE(game->flow.callingEndGame);
    Seconds(2.6f);
    EXPECT_EQ(game->ingameUI->lbWinOrLose->text, "You Lose");
    EXPECT_EQ(prefs.GetInt("QuickPlayLevel", -1), 9) << "a lost level keeps the level";
}

TEST_F(GameFlow, DecliningTheOfferEndsTheLevelAndALateRewardChangesNothing) {
    Start(0);
    ASSERT_TRUE(RunToFight());
    Kill(Player(), nullptr);
    Seconds(0.6f);
    ASSERT_TRUE(game->watchToContinue->counting);
    game->watchToContinue->NoThanks();
    EXPECT_TRUE(game->flow.callingEndGame);
    Ref<CharacterInformation> dead = Player();
    game->CompleteMethod();
    EXPECT_TRUE(dead) << "a reward after the decline revives nobody";
    EXPECT_FALSE(dead->isAlive);
}

// The player has to die first: opponents who fall while he is dead score nothing, so the points
// stay at 0 and the wave is neither won nor closed until he returns.
TEST_F(GameFlow, AContinueAfterTheWaveEmptiedClosesTheWave) {
    Start(9);
    ASSERT_TRUE(RunToFight());
    Kill(Player(), nullptr);
    KillOpponents(nullptr);  // they die while the player lies dead: no points, the wave stays open
    EXPECT_NEAR(game->gameSession->currentLevelPoint, 0, 1e-4f);
    Seconds(0.6f);
    ASSERT_TRUE(game->watchToContinue->counting);
    game->CompleteMethod();
    // With 0 of 155.13 points the level is not won, so closing the wave leads to the next one,
    // with the same slow motion as after an ordinary wave.
    EXPECT_TRUE(game->IsRoutineRunning(game->flow.nextGameCoro)) << "the continue closes the emptied wave";
    EXPECT_EQ(Time::Get().timeScale, 0.5f);
}

// KillOpponents leaves 150 points, too few for level 9, so the change to the next wave is under
// way when the player falls.
TEST_F(GameFlow, ADeathDuringTheWaveChangeBringsNoOffer) {
    Start(9);
    ASSERT_TRUE(RunToFight());
    KillOpponents(nullptr);
    ASSERT_TRUE(game->IsRoutineRunning(game->flow.nextGameCoro));
    Kill(Player(), nullptr);  // falls while the maps change
    ASSERT_TRUE(RunToFight());
    Seconds(1);
    EXPECT_FALSE(game->watchToContinue->counting);
    EXPECT_TRUE(Player()->isAlive);
    EXPECT_FALSE(game->flow.alreadyShowRespawn);
    EXPECT_FALSE(game->flow.callingEndGame);
}

// "3" lasts 0.75 s of game time. The pause comes at 0.5 s, so 0.2 s after it (0.7 s) still shows
// "3" and another 0.1 s (0.8 s) shows "2".
TEST_F(GameFlow, PauseHoldsTheCountDown) {
    Start(0);
    Seconds(0.5f);
    EXPECT_EQ(CentreText(), "3");
    game->PauseGame();
    EXPECT_EQ(Time::Get().timeScale, 0);
    // 120 frames are 2 s of real time, which would have carried a running count-down from 0.5 s on
    // to "Fight!".
    Frames(120);
    EXPECT_EQ(CentreText(), "3") << "game time stands still";
    game->ResumeGame();
    EXPECT_FALSE(game->playerController->canControl) << "resuming hands no control over before the fight";
    Seconds(0.2f);
    EXPECT_EQ(CentreText(), "3");
    Seconds(0.1f);
    EXPECT_EQ(CentreText(), "2");
    ASSERT_TRUE(RunToFight());
    EXPECT_TRUE(game->playerController->canControl);
    game->PauseGame();
    EXPECT_FALSE(game->playerController->gameObject().activeSelf());
    game->ResumeGame();
    EXPECT_TRUE(game->playerController->canControl);
    EXPECT_EQ(Time::Get().timeScale, 1);
}

// Resuming must tell two kinds of freeze apart: opponents frozen during a fight go free, while
// stickmen held for a count-down stay held.
TEST_F(GameFlow, APauseDuringAWorldFreezeLetsTheFrozenGoOnResume) {
    Start(0);
    ASSERT_TRUE(RunToFight());
    PersistenData::SetFreezePowerUps(1);
    game->playerController->UseFreezePowerUp();
    ASSERT_TRUE(P(1)->freeze);
    game->PauseGame();  // hides the controls, which ends the freeze before its release
    Frames(10);
    game->ResumeGame();
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(P(i)->freeze) << "stickman " << i;

    // Paused in the count-down of a new match, they stay held.
    game->ingameUI->Replay();
    game->PauseGame();
    game->ResumeGame();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(P(i)->freeze) << "stickman " << i;
}

// One dropped weapon is picked up and the others stay where they fell; the next drop must spare
// the first and clear away what was left lying.
TEST_F(GameFlow, DropsReplaceOnlyUnclaimedWeapons) {
    Start(9, true);
    ASSERT_TRUE(RunToFight());
    for (int i = 0; i < 4; ++i) P(i)->Freeze(true);  // nobody dies or picks up while the drops are counted
    Frames(2);
    ASSERT_EQ(game->drops.previousSpawn.size(), 3u) << "a drop at every drop point when the fight starts";
    Ref<Weapon> kept = game->drops.previousSpawn[0];
    Ref<Weapon> lost = game->drops.previousSpawn[1];
    P(1)->GetComponent<CharacterFighting>()->PickupWeapon(kept.Get(), true);
    ASSERT_TRUE(kept->owner);
    // The timer counts down, so 0.05 s runs out after about three frames. At the end of the ten
    // frames, 0.17 s, it has been set back to the full interval and lost little more than 0.1 s,
    // which fits the 0.2 s margin below.
    game->drops.sinceSpawnWeapon = 0.05f;  // the next drop, without waiting 18 s
    Frames(10);
    EXPECT_TRUE(kept) << "held when the drop came";
    EXPECT_FALSE(lost) << "nobody picked it up";
    EXPECT_EQ(game->drops.previousSpawn.size(), 3u);
    EXPECT_GT(game->drops.sinceSpawnWeapon, game->reDropTime - 0.2f) << "the next drop is a full interval away";
    EXPECT_LT(game->drops.sinceSpawnWeapon, game->reDropTime);

    KillOpponents(nullptr);
    Frames(70);
    EXPECT_FALSE(kept) << "every weapon goes with the wave";
    EXPECT_TRUE(game->drops.weaponCreated.empty());
}

TEST_F(GameFlow, CrateWavesRainCratesUntilTheWaveEnds) {
    Start(9);
    game->explodingBox = runtime.assets().Load<Template>("templates/flow/crate.json");
    ASSERT_TRUE(RunToFight());
    // Each count-down draws its own 15 % chance; draw until a crate wave comes.
    int draws = 1;
    // Calling AfterCount directly repeats the draw without a new count-down. The limit of 200 ends
    // the loop if the routine never starts.
    while (!game->IsRoutineRunning(game->drops.SpawnExplodingBoxCoro) && draws < 200) {
        game->AfterCount();
        ++draws;
    }
    ASSERT_TRUE(game->IsRoutineRunning(game->drops.SpawnExplodingBoxCoro));
    // At 15 % a draw, 59 draws without a crate wave have a chance of 0.85^59, less than one in ten
    // thousand.
    EXPECT_LT(draws, 60);
    for (int i = 0; i < 4; ++i) P(i)->Freeze(true);  // nobody dies while the crates are counted
    Seconds(4.9f);
    EXPECT_TRUE(game->drops.createdBox.empty()) << "the first crate falls 5 s after the fight starts";
    Seconds(0.2f);
    ASSERT_EQ(game->drops.createdBox.size(), 1u);
    Seconds(1.5f);
    ASSERT_EQ(game->drops.createdBox.size(), 2u);
    for (const Ref<GameObject>& b : game->drops.createdBox) {
        const Vec3 p = b->transform.position();
        EXPECT_EQ(p.x, 0);
        EXPECT_LE(p.y, 6);
        EXPECT_GE(p.z, -10);
        EXPECT_LE(p.z, 9);
        // A number equals its floor only if it is whole, so the crates come down at whole z
        // positions from -10 to 9.
        EXPECT_EQ(p.z, std::floor(p.z));
    }
    Ref<GameObject> crate = game->drops.createdBox[0];
    KillOpponents(nullptr);
    EXPECT_TRUE(game->drops.createdBox.empty());
    Frames(1);
    EXPECT_FALSE(crate);
}

// Two matches in a row: the first uses the owned weapon 2 at its saved level, the second a free
// weapon that goes before it and comes at level 10.
TEST_F(GameFlow, TheFirstWaveStartsWithTheChosenOrTheFreeWeapon) {
    PersistenData::SetWeaponLevel(2, 2);
    PersistenData::UseWeapon(2);
    Start(0, true);
    EXPECT_TRUE(Active(game->ingameUI->panelSelectWeapon)) << "an owned weapon: the choice waits for start";
    // 3 s would cover the whole 2.75 s count-down, so it cannot have begun on its own.
    Seconds(3);
    EXPECT_FALSE(fought);
    game->ingameUI->StartPlayGame();
    ASSERT_TRUE(RunToFight());
    const CharacterFighting* f = Player()->GetComponent<CharacterFighting>();
    ASSERT_TRUE(f->hasWeapon());
    EXPECT_EQ(f->weapon->Definition().id, 2);
    EXPECT_EQ(f->weapon->Level, 2);

    game->ingameUI->Replay();
    // The free weapon is set while the new match still waits for start, and 2 remains the saved
    // choice, so getting 1 shows that the free one has priority.
    game->FreePlayingWeaponID = 1;
    game->ingameUI->StartPlayGame();
    ASSERT_TRUE(RunToFight());
    const CharacterFighting* g = Player()->GetComponent<CharacterFighting>();
    ASSERT_TRUE(g->hasWeapon());
    EXPECT_EQ(g->weapon->Definition().id, 1);
    EXPECT_EQ(g->weapon->Level, 10);
    EXPECT_EQ(game->FreePlayingWeaponID, -1) << "the free try is used up";
}

}  // namespace
}  // namespace rf::test
