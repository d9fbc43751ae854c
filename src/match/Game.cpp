/*
 * Controls the way from menu to match and owns the objects in play. Awake builds the quick-play
 * session from the map prefabs, and Start connects the screens and opens the menu. LoadGameplay
 * records the mode and level before it starts a game, SpawnMap swaps the current map, and LoadMenu
 * stops routines and clears the field again. Stickmen are handled through the roster, weapons
 * through the drops and the interface through MatchScreens, which is optional and tested before
 * each use.
 */
#include "match/Game.h"

#include "character/CharacterInformation.h"
#include "control/Controller.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "match/Map.h"
#include "match/MatchScreens.h"
#include "platform/input/Input.h"
#include "platform/render/BackgroundSprite.h"
#include "progress/DailyMissionController.h"
#include "progress/PersistenData.h"
#include "weapons/BombCrate.h"
#include "weapons/CameraShakeController.h"

namespace rf {

Game* Game::In(const Scene& scene) {
    return scene.FindObjectOfType<Game>(true);
}

Game* Game::instance() {
    // Looks the controller up on each call instead of keeping a pointer, so the answer follows the
    // current scene; it is null when no runtime is current.
    return Runtime::HasCurrent() ? In(Runtime::Current().scene()) : nullptr;
}
bool Game::startInGameplay = false;

// ---- Creation and first frame ------------------------------------------------------------------

void Game::Awake() {
    if (const Scene* scene = gameObject().scene())
        for (const Game* other : scene->FindObjectsOfType<Game>(true))
            if (other != this)
                log::Warning("a second match controller '{}' replaces '{}'", name(), other->name());

    std::vector<const Map*> pool;
    // An empty prefab slot becomes a null entry instead of being left out, so an index into the
    // pool is also an index into mapPrefabs.
    for (const auto& t : mapPrefabs) pool.push_back(t ? t->Root().GetComponent<Map>() : nullptr);
    gameSession = std::make_unique<QuickplayMode>(pool);
    // The handler captures this and is registered under this as its key; OnDestroy uses the same
    // key to remove it.
    gameSession->OnLevelPointChange.Add(this, [this](float c, float t) { ShowLevelProgress(c, t); });

    // Gives every player slot an empty reference, so code that walks the list, such as the camera
    // framing, must test each one.
    players.assign(kPlayerCount, Ref<CharacterInformation>());
    screens = GetComponent<MatchScreens>();
    if (MatchScreens* s = screens.Get()) s->ShowCoinCounter(true);
}

void Game::Start() {
    // Every object of the scene has woken by now, the screens included.
    if (MatchScreens* s = screens.Get()) s->Connect();
    Time::Get().targetFrameRate = ProjectSettings::Current().targetFrameRate;
    drops.FillWeaponPool();
    // Outfit 0 is owned on every start.
    PersistenData::SetOutfitLevel(0, 0);
    // Comes before the command-line start below, because LoadMenu stops routines and destroys the
    // current map and would wipe out a match already begun.
    LoadMenu(true);
    // The controller's own event: it goes with the controller, however the scene ends.
    SpawnPlayer.Add(this, [this] { PlayerSpawn(); });
    if (const Scene* scene = gameObject().scene())
        if (CameraShakeController* shake = scene->FindObjectOfType<CameraShakeController>())
            shake->Follow(*events);

    if (startInGameplay) {
        // The flag is static and outlives this object, so it is cleared here to keep a later
        // controller in the same process from skipping the menu as well.
        startInGameplay = false;
        log::Info("starting a quick-play match from the command line");
        LoadGameplay(GameplayMode::QUICK_PLAY, -1);
    }
}

void Game::OnDestroy() {
    // The session exists only once Awake has run, hence the test.
    if (gameSession) gameSession->OnLevelPointChange.Remove(this);
    roster.StopListening();
}

DailyMissionController* Game::Missions() const {
    return dailyMission.Get();
}

CharacterInformation* Game::PlayerStickman() const {
    const Controller* pc = playerController.Get();
    return pc ? pc->info.Get() : nullptr;
}

// ---- Menu and into a match ----------------------------------------------------------------------

void Game::LoadMenu(bool start) {
    ShowBackground(kMenuBackground);
    inGameplay = false;
    if (MatchScreens* s = screens.Get()) s->ShowCoinCounter(true);
    // Routines stop before the field is cleared, so none is left to carry on with objects that
    // ClearOlds destroys.
    StopAllRoutines();
    ClearOlds();
    roster.ForgetHeld();
    if (MatchScreens* s = screens.Get()) s->ShowMenu(start, gameSession->Level());
    // The delayed call gets its own copy of the reference and tests it when it runs, so it depends
    // neither on this controller nor on the missions object still being there.
    Ref<DailyMissionController> missions = dailyMission;
    Invoke(
        [missions] {
            if (DailyMissionController* d = missions.Get()) d->CheckMissions();
        },
        0.1f);
}

void Game::ShowMenuButtons(bool start) {
    if (MatchScreens* s = screens.Get()) s->SlideInMenuButtons(start);
}

void Game::LoadGameplay(GameplayMode mode, int id) {
    // Level, mode and the session's save flag are set before StartNewGame, so the new game begins
    // with them in place. The flag is rewritten on each call, so a quick-play setting does not
    // carry over into another mode.
    levelID = id;
    playingMode = mode;
    gameSession->saveLastPlayedGroup = mode == GameplayMode::QUICK_PLAY;
    if (MatchScreens* s = screens.Get()) s->ShowMatch();
    StartNewGame();
}

void Game::ClearOlds() {
    roster.DestroyAll();
    drops.DestroyAll();
    if (Map* m = playingMap.Get()) Destroy(&m->gameObject());
}

// ---- Map ----------------------------------------------------------------------------------------

const Template* Game::FindMapPrefab(int mapID) const {
    // Matches the id stored in the Map component and not the position in the list: with ids 7 and
    // 3, asking for 3 returns the second prefab. If two share an id, the first one wins.
    for (const auto& t : mapPrefabs) {
        const Map* m = t ? t->Root().GetComponent<Map>() : nullptr;
        if (m && m->id == mapID) return t.get();
    }
    return nullptr;
}

void Game::SpawnMap(int mapID) {
    if (Map* old = playingMap.Get()) Destroy(&old->gameObject());
    // Reset before the lookup, so an unknown id leaves no playing map at all, and the camera
    // framing then returns to its resting view.
    playingMap.Reset();
    const Template* prefab = FindMapPrefab(mapID);
    if (!prefab) {
        log::Error("no map with id {}", mapID);
        return;
    }
    // Placed at the origin because the camera framing measures a map relative to its root but adds
    // the stickmen in world coordinates.
    GameObject* go = Instantiate(*prefab, Vec3{0, 0, 0}, Quat::Identity());
    log::Info("map {} ({})", mapID, go->name);
    // Not null here: FindMapPrefab returns only prefabs with a Map on their root, so the
    // background line below can use it directly.
    playingMap = go->GetComponent<Map>();
    HandEventsToCrates(*go);
    ShowBackground(playingMap->backgroundID);
}

void Game::HandEventsToCrates(GameObject& object) const {
    // Crates in a freshly made map are given the match's events here, so the call belongs after
    // Instantiate.
    for (BombCrate* crate : object.GetComponentsInChildren<BombCrate>(true)) crate->events = events;
}

void Game::ShowBackground(int index) {
    BackgroundSprite* bg = mapBackground.Get();
    if (!bg) return;
    // With four pictures, 0 to 3 are accepted. Any other index logs an error and the previous
    // picture stays up.
    if (index < 0 || index >= static_cast<int>(bgSprites.size())) {
        log::Error("no background picture {}", index);
        return;
    }
    bg->sprite = bgSprites[index];
}

// ---- Debug keys ---------------------------------------------------------------------------------

void Game::Update() {
    // H kills every opponent, O hands the player a random pool weapon at level 10.
    CharacterInformation* player = playerController ? playerController->info.Get() : nullptr;
    // The player is null while there is no controller or it has no stickman, and both debug calls
    // receive it unchecked.
    if (Input::GetKeyDown(KeyCode::H)) roster.KillOpponents(player);
    if (Input::GetKeyDown(KeyCode::O)) drops.HandRandomWeapon(player, 10);
}

}  // namespace rf
