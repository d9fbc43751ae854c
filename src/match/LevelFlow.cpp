#include "match/LevelFlow.h"

#include <array>
#include <string>

#include "ads/AdsManager.h"
#include "character/CharacterFighting.h"
#include "character/CharacterHealth.h"
#include "character/CharacterInformation.h"
#include "character/CharacterStep.h"
#include "control/Controller.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "match/Game.h"
#include "match/Map.h"
#include "match/MatchScreens.h"
#include "platform/physics/Rigidbody.h"
#include "progress/DailyMissionController.h"
#include "progress/Ledger.h"
#include "progress/PersistenData.h"
#include "weapons/Bullet.h"
#include "weapons/Weapon.h"

namespace rf {

namespace {

constexpr std::array<const char*, 8> kTaunts = {"Good!",        "You got'em",        "Get rekt",
                                                "Next! Please", "Too Easy",          "I want more!",
                                                "Look at me!",  "Master of stickman"};

}  // namespace

// ---- The pre-game stage ------------------------------------------------------------------------

void LevelFlow::StartNewGame() {
    MatchScreens* screens = game.Screens();
    isWinQuickPlay = false;
    game.inGameplay = true;
    callingEndGame = false;
    if (screens) screens->FillBackpack(game.OwnedWeaponIds());
    if (Controller* c = game.playerController.Get()) c->gameObject().SetActive(true);
    if (screens) screens->ShowCoinCounter(false);
    game.ClearOlds();
    game.StopAllRoutines();
    if (screens) screens->ShowPreGame();
    game.roster.SpawnPlayers();
    game.gameSession->ResetSessionData();
    CreateSession();

    if (Map* map = game.playingMap.Get()) {
        for (int i = 0; i < Game::kPlayerCount; ++i) {
            CharacterInformation* p = game.players[i].Get();
            if (!p) continue;
            if (i >= static_cast<int>(map->spawnPosition.size()) || !map->spawnPosition[i]) {
                log::Error("map {} has no start point {}", map->id, i);
                continue;
            }
            TweenPosition* tw = p->tweener.Get();
            Transform& root = tw ? tw->transform() : p->transform();
            root.SetPosition(map->spawnPosition[i]->position());
        }
    }
    // Nobody acts, fires or is hurt before the count-down releases the fight: with their colliders off no
    // beam, blast or spike of the map reaches them either.
    game.roster.Hold(false);

    if (screens) screens->ShowPowerUpCount();
    game.drops.StartDropping();
    if (screens) screens->HideContinue();
}

void LevelFlow::CreateSession() {
    game.roster.SetPlayersHealth();
    game.roster.ResetOpponents();
    // The controls stay dead until the count-down ends.
    if (Controller* pc = game.playerController.Get()) {
        pc->holdAttack = false;
        pc->canControl = false;
    }
    game.SpawnMap(game.gameSession->currentMapID);
    alreadyShowRespawn = false;
}

// ---- Count-down and release ---------------------------------------------------------------------

void LevelFlow::TouchToStartGame() {
    if (!game.IsRoutineRunning(outOfWorldCoro)) outOfWorldCoro = game.StartRoutine(coroOutOfWorld());
    if (MatchScreens* s = game.Screens()) s->ShowInplay();
    if (countCoro) game.StopRoutine(countCoro);
    countCoro = game.StartRoutine(coroCount(tune::match::kCountStep));
}

Routine LevelFlow::coroCount(float waitTime) {
    auto show = [this](const char* text, float duration) {
        if (MatchScreens* s = game.Screens()) s->ShowCentreText(text, duration);
    };
    show("3", tune::match::kCountTextTime);
    co_await WaitSeconds{waitTime};
    show("2", tune::match::kCountTextTime);
    co_await WaitSeconds{waitTime};
    show("1", tune::match::kCountTextTime);
    co_await WaitSeconds{waitTime};
    show("Fight!", tune::match::kCountTextTime);
    co_await WaitSeconds{0.5f};
    AfterCount();
    show("", tune::match::kCountTextTime);
}

void LevelFlow::AfterCount() {
    game.roster.Release();

    // Only the first wave of a match hands out a weapon; later waves start with what is picked up.
    CharacterInformation* p0 = game.players.empty() ? nullptr : game.players[0].Get();
    // Versus seats all start unarmed.
    if (p0 && p0->waves == 0 && game.playingMode == Game::GameplayMode::QUICK_PLAY) {
        if (game.FreePlayingWeaponID != -1) {
            game.SpawnWeapon(game.FreePlayingWeaponID, p0, Vec3{0, 0, 0}, true, tune::match::kFreeTryLevel);
            game.FreePlayingWeaponID = -1;
        } else if (const int chosen = PersistenData::UsingWeapon(); chosen != -1) {
            // A saved choice the player no longer owns (a damaged save) hands out nothing, never a weapon at
            // level -1.
            if (const int level = PersistenData::GetWeaponLevel(chosen); level >= 0)
                game.SpawnWeapon(chosen, p0, Vec3{0, 0, 0}, true, level);
            else
                log::Warning("the chosen weapon {} is not owned; the match starts without it", chosen);
        }
    }

    if (Controller* pc = game.playerController.Get()) pc->ShowController();
    game.drops.OpenForFight();
    game.OnFightStart.Raise();
}

// ---- Deaths -------------------------------------------------------------------------------------

Routine LevelFlow::coroOutOfWorld() {
    // A stickman that passed a map's deadly border without dying (immortal, or spawn-protected, when it
    // crossed) would fall for ever and hold its wave open; far below every map it dies.
    for (;;) {
        co_await WaitFixedStep{};
        for (const Ref<CharacterInformation>& p : game.players) {
            CharacterInformation* c = p.Get();
            if (!c || !c->isAlive || c->freeze || !c->mainRig) continue;
            if (c->mainRig->position().y > tune::match::kOutOfWorldY) continue;
            log::Info("'{}' fell out of the world", c->name());
            if (CharacterHealth* h = c->GetComponent<CharacterHealth>()) h->Die(nullptr);
        }
    }
}

void LevelFlow::OnStickmanDie(CharacterInformation* caller, CharacterInformation* attacker) {
    // Another mode's rules (versus) score their own deaths, and no mission counts them.
    if (callingEndGame || game.playingMode != Game::GameplayMode::QUICK_PLAY) return;
    CharacterInformation* player = game.roster.PlayerInfo();
    if (attacker && attacker != caller && attacker == player)
        if (DailyMissionController* d = game.dailyMission.Get()) d->AddMissionProgress(MissionType::Kill, 1);

    if (caller && caller == player) {
        lastPlayerDeathTime = Time::Get().time;
        game.OnPlayerDeath.Raise();
        Ref<CharacterInformation> dead(caller);
        game.Invoke(
            [this, dead] {
                // The offer belongs to the wave the player died in. When the next wave has restored the
                // player (or is about to: the wave was already won), or the match is gone, it is dropped.
                CharacterInformation* c = dead.Get();
                if (!c || c->isAlive || !game.inGameplay || game.IsRoutineRunning(nextGameCoro)) {
                    log::Info("continue offer dropped: the player's wave is over");
                    return;
                }
                ShowCallRespawn();
            },
            tune::match::kRespawnOfferDelay);
        return;
    }

    // Opponents that die while the player lies dead score nothing and do not end the wave.
    if (!player || !player->isAlive) return;
    game.gameSession->EnemyDie(attacker && attacker == player);
    if (game.roster.AlivePlayers() > 1) return;
    game.OnWaveEnd.Raise(Time::Get().time);
    CloseWave();
}

void LevelFlow::CloseWave() {
    if (game.gameSession->IsCompleted()) {
        isWinQuickPlay = true;
        EndGame();
        return;
    }
    NextWave();
}

void LevelFlow::NextWave() {
    if (nextGameCoro) game.StopRoutine(nextGameCoro);
    nextGameCoro = game.StartRoutine(coroNextWave());
}

// ---- Wave change --------------------------------------------------------------------------------

void LevelFlow::DestroyProjectiles() {
    Scene* scene = game.gameObject().scene();
    if (!scene) return;
    // Bouncing bullets and grenades are Bullets too.
    for (Bullet* b : scene->FindObjectsOfType<Bullet>()) Destroy(&b->gameObject());
}

Routine LevelFlow::coroNextWave() {
    Time& time = Time::Get();

    // A: the crates stop, a taunt, one real second of slow motion.
    game.drops.CloseForWaveChange();
    if (MatchScreens* s = game.Screens())
        s->ShowCentreText(kTaunts[Random::Global().Range(0, static_cast<int>(kTaunts.size()))],
                          tune::match::kCountTextTime);
    time.SetTimeScale(tune::match::kSlowMotionScale);
    // Half-length steps keep 60 steps per real second while game time runs at half speed.
    time.fixedDeltaTime = tune::match::kSlowStep;
    if (CharacterInformation* p = game.roster.PlayerInfo()) p->waves += 1;
    co_await WaitRealSeconds{tune::match::kSlowMotionSeconds};

    // B: everything is cleared and the next map slides in with the stickmen.
    if (!paused) time.SetTimeScale(1);
    time.fixedDeltaTime = tune::match::kNormalStep;
    DestroyProjectiles();
    for (const Ref<CharacterInformation>& p : game.players) {
        CharacterInformation* c = p.Get();
        if (!c) continue;
        if (CharacterFighting* f = c->GetComponent<CharacterFighting>()) f->DropWeapon();
        c->Freeze(false);
    }
    game.roster.MarkHeld();
    game.drops.DestroyWeapons();
    if (MatchScreens* s = game.Screens()) s->ShowCentreText("", tune::match::kCountTextTime);
    game.gameSession->NextMap();
    CreateSession();

    if (Map* map = game.playingMap.Get()) {
        map->PrepareToTween();
        TweenPosition* mapTween = map->tweener ? map->tweener.Get() : map->GetComponent<TweenPosition>();
        Transform& mapRoot = mapTween ? mapTween->transform() : map->transform();
        // Where the map comes to rest; the stickmen aim for their start points as they will be then.
        const Vec3 rest{0, 0, 0};
        mapRoot.SetPosition(Vec3{0, 0, tune::match::kMapSlideFrom});
        if (mapTween) {
            mapTween->from = mapRoot.localPosition();
            mapTween->to = rest;
            mapTween->Restart();
        }
        for (int i = 0; i < Game::kPlayerCount && i < static_cast<int>(game.players.size()); ++i) {
            CharacterInformation* c = game.players[i].Get();
            if (!c || i >= static_cast<int>(map->spawnPosition.size()) || !map->spawnPosition[i]) continue;
            TweenPosition* tw = c->tweener ? c->tweener.Get() : nullptr;
            if (!tw) continue;
            Transform& root = tw->transform();
            const Vec3 bodyOffset = c->mainRig ? c->mainRig->position() - root.position() : Vec3{};
            const Vec3 spawnAtRest = map->spawnPosition[i]->position() - mapRoot.position() + rest;
            tw->from = root.localPosition();
            tw->to = spawnAtRest - bodyOffset;
            tw->Restart();
        }
    }
    co_await WaitSeconds{tune::match::kSlideWait};

    // C: the map is solid again, the backpack refilled, and the count-down starts.
    if (Map* map = game.playingMap.Get()) map->DoneTween();
    if (MatchScreens* s = game.Screens()) s->FillBackpack(game.OwnedWeaponIds());
    if (countCoro) game.StopRoutine(countCoro);
    countCoro = game.StartRoutine(coroCount(tune::match::kCountStep));
}

// ---- Continue -----------------------------------------------------------------------------------

void LevelFlow::ShowCallRespawn() {
    if (alreadyShowRespawn) {
        EndGame();
        return;
    }
    alreadyShowRespawn = true;
    game.roster.Hold(true);
    if (Controller* pc = game.playerController.Get()) {
        pc->holdAttack = false;
        pc->canControl = false;
    }
    continueOffered = true;
    if (MatchScreens* s = game.Screens(); !s || !s->OfferContinue())
        log::Error("match controller has no continue panel; the offer cannot be taken");
}

void LevelFlow::WatchAdsContinue() {
    AdsManager* ads = AdsManager::Instance.Get();
    if (!ads) {
        log::Warning("continue: no advert manager to show the rewarded advert");
        return;
    }
    ads->ShowRewardedAd([self = Ref<Game>(&game)] {
        if (Game* g = self.Get()) g->CompleteMethod();
    });
}

void LevelFlow::CompleteMethod() {
    // A reward that arrives after the offer closed (declined, expired, the match replayed) continues nothing.
    const MatchScreens* s = game.Screens();
    if (!continueOffered || callingEndGame || !game.inGameplay || (s && s->ContinueExpired())) {
        log::Info("continue reward arrived after the offer closed; ignored");
        return;
    }
    continueOffered = false;
    game.SpawnPlayer.Raise();
    // The new stickman stands on the player's start point: the origin can lie inside a map's scenery,
    // which throws a ragdoll made there out of the world.
    const Map* map = game.playingMap.Get();
    if (CharacterInformation* p = game.players[0].Get(); p && map && !map->spawnPosition.empty())
        if (Transform* start = map->spawnPosition[0].Get()) {
            TweenPosition* tw = p->tweener.Get();
            Transform& root = tw ? tw->transform() : p->transform();
            root.SetPosition(start->position());
        }
    if (Controller* pc = game.playerController.Get()) pc->Revive();
    if (MatchScreens* panels = game.Screens()) panels->HideContinue();
    game.roster.Release();
    game.OnContinue.Raise();
    // The wave's last opponents may have died while the player lay dead: then the wave closes now.
    if (game.roster.AlivePlayers() <= 1) {
        game.OnWaveEnd.Raise(Time::Get().time);
        CloseWave();
    }
}

// ---- End of the level ---------------------------------------------------------------------------

void LevelFlow::EndGame() {
    // One end per level: a second cause (a late decline, a second death) changes nothing.
    if (!game.inGameplay || callingEndGame) return;
    continueOffered = false;
    game.roster.Release();
    MatchScreens* ui = game.Screens();
    if (isWinQuickPlay) {
        if (DailyMissionController* d = game.dailyMission.Get()) d->AddMissionProgress(MissionType::Win, 1);
        if (ui) ui->ShowCentreText("Level Completed!", 2);
    } else {
        if (ui) ui->ShowCentreText("Level Failed!", 1.5f);
        const CharacterInformation* p = game.roster.PlayerInfo();
        game.OnWaveEnd.Raise(p && p->isAlive ? Time::Get().time : lastPlayerDeathTime);
    }
    if (CharacterInformation* p = game.roster.PlayerInfo())
        if (CharacterStep* s = p->GetComponent<CharacterStep>()) s->StopRunAnimation();
    if (endgameCoro) game.StopRoutine(endgameCoro);
    endgameCoro = game.StartRoutine(coroEndgame());
}

Routine LevelFlow::coroEndgame() {
    callingEndGame = true;
    game.drops.StopRoutines();
    DestroyProjectiles();
    if (Controller* pc = game.playerController.Get()) pc->gameObject().SetActive(false);
    // The opponents keep moving meanwhile.
    co_await WaitSeconds{tune::match::kEndgameWait};

    if (MatchScreens* s = game.Screens()) s->ShowCentreText("", tune::match::kCountTextTime);
    const int level = game.gameSession->Level();
    const bool win = isWinQuickPlay;
    // The result screen hears the paid level here and shows it.
    game.OnLevelEnd.Raise(PayLevel(level, win));
    if (win) game.gameSession->SetLevel(level + 1);
    if (MatchScreens* s = game.Screens()) s->ShowCoinCounter(true);
    game.inGameplay = false;
    callingEndGame = false;
}

LevelResult LevelFlow::PayLevel(int level, bool win) const {
    LevelResult result;
    result.level = level;
    result.win = win;
    const CharacterInformation* p = game.PlayerStickman();
    result.kills = p ? p->kills : 0;
    result.headShots = p ? p->headShots : 0;
    // Paid before the result screen and any advert, so closing the game now keeps the coins.
    result.reward = Ledger::PayPostGame(level, win, result.kills, p ? p->damage : 0, result.headShots);
    return result;
}

// ---- Pause --------------------------------------------------------------------------------------

void LevelFlow::PauseGame() {
    Controller* pc = game.playerController.Get();
    if (!paused) controlsBeforePause = pc && pc->canControl;
    paused = true;
    Time::Get().SetTimeScale(0);
    if (pc) pc->HideController(true);
}

void LevelFlow::ResumeGame() {
    Time::Get().SetTimeScale(1);
    Controller* pc = game.playerController.Get();
    if (pc) {
        pc->ShowController();
        // A pause during the pre-game stage or the count-down must not hand the controls over early.
        if (paused && !controlsBeforePause) pc->canControl = false;
    }
    // Hiding the controls ended a running world freeze before its release; in the fight nobody else holds
    // the stickmen, so they go now rather than stay frozen for the rest of the wave.
    if (paused && game.inGameplay && !game.roster.Held()) game.roster.Release();
    paused = false;
}

}  // namespace rf
