// The level and wave flow of the match controller: the count-down, weapon and crate drops, scoring of
// deaths, the wave change with slow motion and a sliding map, the continue offer, the end of the level
// and pause. Game.cpp sets a match up; this file runs it.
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

CharacterInformation* Game::PlayerInfo() const {
    if (const Controller* pc = playerController.Get())
        if (CharacterInformation* c = pc->info.Get()) return c;
    return players.empty() ? nullptr : players[0].Get();
}

// ---- Count-down and release ---------------------------------------------------------------------

void Game::TouchToStartGame() {
    if (!IsRoutineRunning(outOfWorldCoro)) outOfWorldCoro = StartRoutine(coroOutOfWorld());
    if (MatchScreens* s = screens.Get()) s->ShowInplay();
    if (countCoro) StopRoutine(countCoro);
    countCoro = StartRoutine(coroCount(tune::match::kCountStep));
}

Routine Game::coroCount(float waitTime) {
    auto show = [this](const char* text, float duration) {
        if (MatchScreens* s = screens.Get()) s->ShowCentreText(text, duration);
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

void Game::HoldFighters(bool enableCollider) {
    for (const Ref<CharacterInformation>& p : players)
        if (CharacterInformation* c = p.Get()) c->Freeze(enableCollider);
    fightersHeld = true;
}

void Game::ReleaseFighters() {
    fightersHeld = false;
    for (const Ref<CharacterInformation>& p : players)
        if (CharacterInformation* c = p.Get()) c->DeFreeze();
}

void Game::AfterCount() {
    ReleaseFighters();

    // Only the first wave of a match hands out a weapon; later waves start with what is picked up.
    CharacterInformation* p0 = players.empty() ? nullptr : players[0].Get();
    // Versus seats all start unarmed.
    if (p0 && p0->waves == 0 && playingMode == GameplayMode::QUICK_PLAY) {
        if (FreePlayingWeaponID != -1) {
            SpawnWeapon(FreePlayingWeaponID, p0, Vec3{0, 0, 0}, true, tune::match::kFreeTryLevel);
            FreePlayingWeaponID = -1;
        } else if (const int chosen = PersistenData::UsingWeapon(); chosen != -1) {
            // A saved choice the player no longer owns (a damaged save) hands out nothing, never a weapon at
            // level -1.
            if (const int level = PersistenData::GetWeaponLevel(chosen); level >= 0)
                SpawnWeapon(chosen, p0, Vec3{0, 0, 0}, true, level);
            else
                log::Warning("the chosen weapon {} is not owned; the match starts without it", chosen);
        }
    }

    if (Controller* pc = playerController.Get()) pc->ShowController();
    allowSpawn = true;
    sinceSpawnWeapon = 0;

    if (Random::Global().Range(0.0f, 100.0f) < tune::match::kCrateWaveChance) {
        sinceSpawnBox = tune::match::kFirstCrateDelay;
        if (SpawnExplodingBoxCoro) StopRoutine(SpawnExplodingBoxCoro);
        SpawnExplodingBoxCoro = StartRoutine(coroSpawnExplodingBox(tune::match::kCrateInterval));
    }
    OnFightStart.Raise();
}

Routine Game::coroSpawnExplodingBox(float delayTime) {
    if (!explodingBox) log::Warning("this wave rains crates, but the match controller has no crate template");
    for (;;) {
        co_await WaitFixedStep{};
        if (sinceSpawnBox <= 0) {
            sinceSpawnBox = delayTime;
            const int z = Random::Global().Range(tune::match::kCrateMinZ, tune::match::kCrateMaxZ);
            // Blown crates are gone; a long wave cannot pile up more than the cap of live ones.
            std::erase_if(createdBox, [](const Ref<GameObject>& b) { return !b; });
            if (explodingBox && static_cast<int>(createdBox.size()) < tune::match::kMaxLiveCrates)
                createdBox.push_back(Instantiate(*explodingBox,
                                                 Vec3{0, tune::match::kCrateHeight, static_cast<float>(z)},
                                                 Quat::Identity()));
        }
        sinceSpawnBox -= Time::Get().fixedDeltaTime;
    }
}

// ---- Deaths -------------------------------------------------------------------------------------

Routine Game::coroOutOfWorld() {
    // A stickman that passed a map's deadly border without dying (immortal, or spawn-protected, when it
    // crossed) would fall for ever and hold its wave open; far below every map it dies.
    for (;;) {
        co_await WaitFixedStep{};
        for (const Ref<CharacterInformation>& p : players) {
            CharacterInformation* c = p.Get();
            if (!c || !c->isAlive || c->freeze || !c->mainRig) continue;
            if (c->mainRig->position().y > tune::match::kOutOfWorldY) continue;
            log::Info("'{}' fell out of the world", c->name());
            if (CharacterHealth* h = c->GetComponent<CharacterHealth>()) h->Die(nullptr);
        }
    }
}

void Game::OnStickmanDie(CharacterInformation* caller, CharacterInformation* attacker) {
    // Another mode's rules (versus) score their own deaths, and no mission counts them.
    if (callingEndGame || playingMode != GameplayMode::QUICK_PLAY) return;
    CharacterInformation* player = PlayerInfo();
    if (attacker && attacker != caller && attacker == player)
        if (DailyMissionController* d = dailyMission.Get()) d->AddMissionProgress(MissionType::Kill, 1);

    if (caller && caller == player) {
        lastPlayerDeathTime = Time::Get().time;
        OnPlayerDeath.Raise();
        Ref<CharacterInformation> dead(caller);
        Invoke(
            [this, dead] {
                // The offer belongs to the wave the player died in. When the next wave has restored the
                // player (or is about to: the wave was already won), or the match is gone, it is dropped.
                CharacterInformation* c = dead.Get();
                if (!c || c->isAlive || !inGameplay || IsRoutineRunning(nextGameCoro)) {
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
    gameSession->EnemyDie(attacker && attacker == player);
    if (AlivePlayers() > 1) return;
    OnWaveEnd.Raise(Time::Get().time);
    CloseWave();
}

void Game::CloseWave() {
    if (gameSession->IsCompleted()) {
        isWinQuickPlay = true;
        EndGame();
        return;
    }
    NextWave();
}

void Game::NextWave() {
    if (nextGameCoro) StopRoutine(nextGameCoro);
    nextGameCoro = StartRoutine(coroNextWave());
}

// ---- Wave change --------------------------------------------------------------------------------

void Game::DestroyProjectiles() {
    Scene* scene = gameObject().scene();
    if (!scene) return;
    // Bouncing bullets and grenades are Bullets too.
    for (Bullet* b : scene->FindObjectsOfType<Bullet>()) Destroy(&b->gameObject());
}

Routine Game::coroNextWave() {
    Time& time = Time::Get();

    // A: the crates stop, a taunt, one real second of slow motion.
    if (SpawnExplodingBoxCoro) StopRoutine(SpawnExplodingBoxCoro);
    SpawnExplodingBoxCoro = {};
    for (const Ref<GameObject>& b : createdBox)
        if (GameObject* x = b.Get()) Destroy(x);
    createdBox.clear();
    if (MatchScreens* s = screens.Get())
        s->ShowCentreText(kTaunts[Random::Global().Range(0, static_cast<int>(kTaunts.size()))],
                          tune::match::kCountTextTime);
    time.SetTimeScale(tune::match::kSlowMotionScale);
    // Half-length steps keep 60 steps per real second while game time runs at half speed.
    time.fixedDeltaTime = tune::match::kSlowStep;
    if (CharacterInformation* p = PlayerInfo()) p->waves += 1;
    allowSpawn = false;
    co_await WaitRealSeconds{tune::match::kSlowMotionSeconds};

    // B: everything is cleared and the next map slides in with the stickmen.
    if (!paused) time.SetTimeScale(1);
    time.fixedDeltaTime = tune::match::kNormalStep;
    DestroyProjectiles();
    for (const Ref<CharacterInformation>& p : players) {
        CharacterInformation* c = p.Get();
        if (!c) continue;
        if (CharacterFighting* f = c->GetComponent<CharacterFighting>()) f->DropWeapon();
        c->Freeze(false);
    }
    fightersHeld = true;
    for (const Ref<Weapon>& w : weaponCreated)
        if (Weapon* x = w.Get()) Destroy(&x->gameObject());
    weaponCreated.clear();
    previousSpawn.clear();
    if (MatchScreens* s = screens.Get()) s->ShowCentreText("", tune::match::kCountTextTime);
    gameSession->NextMap();
    CreateSession();

    if (Map* map = playingMap.Get()) {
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
        for (int i = 0; i < kPlayerCount && i < static_cast<int>(players.size()); ++i) {
            CharacterInformation* c = players[i].Get();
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
    if (Map* map = playingMap.Get()) map->DoneTween();
    if (MatchScreens* s = screens.Get()) s->FillBackpack(OwnedWeaponIds());
    if (countCoro) StopRoutine(countCoro);
    countCoro = StartRoutine(coroCount(tune::match::kCountStep));
}

// ---- Continue -----------------------------------------------------------------------------------

void Game::ShowCallRespawn() {
    if (alreadyShowRespawn) {
        EndGame();
        return;
    }
    alreadyShowRespawn = true;
    HoldFighters(true);
    if (Controller* pc = playerController.Get()) {
        pc->holdAttack = false;
        pc->canControl = false;
    }
    continueOffered = true;
    if (MatchScreens* s = screens.Get(); !s || !s->OfferContinue())
        log::Error("match controller has no continue panel; the offer cannot be taken");
}

void Game::WatchAdsContinue() {
    AdsManager* ads = AdsManager::Instance.Get();
    if (!ads) {
        log::Warning("continue: no advert manager to show the rewarded advert");
        return;
    }
    ads->ShowRewardedAd([self = Ref<Game>(this)] {
        if (Game* g = self.Get()) g->CompleteMethod();
    });
}

void Game::CompleteMethod() {
    // A reward that arrives after the offer closed (declined, expired, the match replayed) continues nothing.
    const MatchScreens* s = screens.Get();
    if (!continueOffered || callingEndGame || !inGameplay || (s && s->ContinueExpired())) {
        log::Info("continue reward arrived after the offer closed; ignored");
        return;
    }
    continueOffered = false;
    SpawnPlayer.Raise();
    // The new stickman stands on the player's start point: the origin can lie inside a map's scenery,
    // which throws a ragdoll made there out of the world.
    if (CharacterInformation* p = players[0].Get(); p && playingMap && !playingMap->spawnPosition.empty())
        if (Transform* start = playingMap->spawnPosition[0].Get()) {
            TweenPosition* tw = p->tweener.Get();
            Transform& root = tw ? tw->transform() : p->transform();
            root.SetPosition(start->position());
        }
    if (Controller* pc = playerController.Get()) pc->Revive();
    if (MatchScreens* panels = screens.Get()) panels->HideContinue();
    ReleaseFighters();
    OnContinue.Raise();
    // The wave's last opponents may have died while the player lay dead: then the wave closes now.
    if (AlivePlayers() <= 1) {
        OnWaveEnd.Raise(Time::Get().time);
        CloseWave();
    }
}

// ---- End of the level ---------------------------------------------------------------------------

void Game::EndGame() {
    // One end per level: a second cause (a late decline, a second death) changes nothing.
    if (!inGameplay || callingEndGame) return;
    continueOffered = false;
    ReleaseFighters();
    MatchScreens* ui = screens.Get();
    if (isWinQuickPlay) {
        if (DailyMissionController* d = dailyMission.Get()) d->AddMissionProgress(MissionType::Win, 1);
        if (ui) ui->ShowCentreText("Level Completed!", 2);
    } else {
        if (ui) ui->ShowCentreText("Level Failed!", 1.5f);
        const CharacterInformation* p = PlayerInfo();
        OnWaveEnd.Raise(p && p->isAlive ? Time::Get().time : lastPlayerDeathTime);
    }
    if (CharacterInformation* p = PlayerInfo())
        if (CharacterStep* s = p->GetComponent<CharacterStep>()) s->StopRunAnimation();
    if (endgameCoro) StopRoutine(endgameCoro);
    endgameCoro = StartRoutine(coroEndgame());
}

Routine Game::coroEndgame() {
    callingEndGame = true;
    if (SpawnExplodingBoxCoro) StopRoutine(SpawnExplodingBoxCoro);
    if (spawnWeaponCoro) StopRoutine(spawnWeaponCoro);
    SpawnExplodingBoxCoro = {};
    spawnWeaponCoro = {};
    DestroyProjectiles();
    if (Controller* pc = playerController.Get()) pc->gameObject().SetActive(false);
    // The opponents keep moving meanwhile.
    co_await WaitSeconds{tune::match::kEndgameWait};

    if (MatchScreens* s = screens.Get()) s->ShowCentreText("", tune::match::kCountTextTime);
    const int level = gameSession->Level();
    const bool win = isWinQuickPlay;
    // The result screen hears the paid level here and shows it.
    OnLevelEnd.Raise(PayLevel(level, win));
    if (win) gameSession->SetLevel(level + 1);
    if (MatchScreens* s = screens.Get()) s->ShowCoinCounter(true);
    inGameplay = false;
    callingEndGame = false;
}

LevelResult Game::PayLevel(int level, bool win) const {
    LevelResult result;
    result.level = level;
    result.win = win;
    const CharacterInformation* p = PlayerStickman();
    result.kills = p ? p->kills : 0;
    result.headShots = p ? p->headShots : 0;
    // Paid before the result screen and any advert, so closing the game now keeps the coins.
    result.reward = Ledger::PayPostGame(level, win, result.kills, p ? p->damage : 0, result.headShots);
    return result;
}

// ---- Pause --------------------------------------------------------------------------------------

void Game::PauseGame() {
    Controller* pc = playerController.Get();
    if (!paused) controlsBeforePause = pc && pc->canControl;
    paused = true;
    Time::Get().SetTimeScale(0);
    if (pc) pc->HideController(true);
}

void Game::ResumeGame() {
    Time::Get().SetTimeScale(1);
    Controller* pc = playerController.Get();
    if (pc) {
        pc->ShowController();
        // A pause during the pre-game stage or the count-down must not hand the controls over early.
        if (paused && !controlsBeforePause) pc->canControl = false;
    }
    // Hiding the controls ended a running world freeze before its release; in the fight nobody else holds
    // the stickmen, so they go now rather than stay frozen for the rest of the wave.
    if (paused && inGameplay && !fightersHeld) ReleaseFighters();
    paused = false;
}

}  // namespace rf
