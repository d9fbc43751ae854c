#include "match/Game.h"

#include <string>

#include "character/CharacterFighting.h"
#include "character/CharacterHealth.h"
#include "character/CharacterInformation.h"
#include "character/CharacterServices.h"
#include "control/AIController.h"
#include "control/Controller.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "match/Map.h"
#include "match/MatchScreens.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/BackgroundSprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/DailyMissionController.h"
#include "progress/OutfitData.h"
#include "progress/PersistenData.h"
#include "progress/Storage.h"
#include "weapons/ShowDamage.h"
#include "weapons/Weapon.h"
#include "weapons/WeaponCatalog.h"

namespace rf {

Game* Game::In(const Scene& scene) {
    return scene.FindObjectOfType<Game>(true);
}

Game* Game::instance() {
    return Runtime::HasCurrent() ? In(Runtime::Current().scene()) : nullptr;
}
bool Game::startInGameplay = false;

namespace {

constexpr float kOpponentBarScale = 0.75f;
const Color kPlayerBarColor{34 / 255.0f, 214 / 255.0f, 31 / 255.0f, 1};
const Color kOpponentBarColor{218 / 255.0f, 55 / 255.0f, 53 / 255.0f, 1};
/// How far left of their rest position the menu buttons start their slide-in (local units).

CharacterHealth* HealthOf(CharacterInformation* c) {
    if (!c) return nullptr;
    if (CharacterHealth* h = c->characterHealth.Get()) return h;
    return c->GetComponent<CharacterHealth>();
}

}  // namespace

// ---- Creation and first frame ------------------------------------------------------------------

void Game::Awake() {
    if (const Scene* scene = gameObject().scene())
        for (const Game* other : scene->FindObjectsOfType<Game>(true))
            if (other != this)
                log::Warning("a second match controller '{}' replaces '{}'", name(), other->name());

    std::vector<const Map*> pool;
    for (const auto& t : mapPrefabs) pool.push_back(t ? t->Root().GetComponent<Map>() : nullptr);
    gameSession = std::make_unique<QuickplayMode>(pool);
    gameSession->OnLevelPointChange.Add(this, [this](float c, float t) { ShowLevelProgress(c, t); });

    players.assign(kPlayerCount, Ref<CharacterInformation>());
    weaponCreated.clear();
    previousSpawn.clear();
    createdBox.clear();
    screens = GetComponent<MatchScreens>();
    if (MatchScreens* s = screens.Get()) s->ShowCoinCounter(true);
}

void Game::Start() {
    // Every object of the scene has woken by now, the screens included.
    if (MatchScreens* s = screens.Get()) s->Connect();
    Time::Get().targetFrameRate = ProjectSettings::Current().targetFrameRate;
    FillWeaponPool();
    // Outfit 0 is owned on every start.
    PersistenData::SetOutfitLevel(0, 0);
    LoadMenu(true);
    // The controller's own event: it goes with the controller, however the scene ends.
    SpawnPlayer.Add(this, [this] { PlayerSpawn(); });

    if (startInGameplay) {
        startInGameplay = false;
        log::Info("starting a quick-play match from the command line");
        LoadGameplay(GameplayMode::QUICK_PLAY, -1);
    }
}

void Game::OnDestroy() {
    if (gameSession) gameSession->OnLevelPointChange.Remove(this);
    for (const Ref<CharacterInformation>& p : players) {
        CharacterInformation* c = p.Get();
        if (!c) continue;
        c->OnPlayerRun.Remove(this);
        c->OnPlayerPickUpWeapon.Remove(this);
        if (CharacterHealth* h = HealthOf(c)) {
            h->OnStickmanDie.Remove(this);
            h->OnHealthLost.Remove(this);
        }
    }
    if (Controller* pc = playerController.Get()) pc->OnPowerUpUsed.Remove(this);
}

void Game::ListenToStickman(CharacterInformation* stickman) {
    if (!stickman) return;
    // The stickman's own events: their listeners go with it, and OnDestroy takes these off survivors.
    const Ref<Game> self(this);
    stickman->OnPlayerRun.Add(this, [self](float amount) {
        if (Game* g = self.Get())
            if (DailyMissionController* m = g->dailyMission.Get())
                m->AddMissionProgress(MissionType::Run, amount);
    });
    stickman->OnPlayerPickUpWeapon.Add(this, [self] {
        if (Game* g = self.Get())
            if (DailyMissionController* m = g->dailyMission.Get())
                m->AddMissionProgress(MissionType::PickUpWeapon, 1);
    });
    CharacterHealth* h = HealthOf(stickman);
    if (!h) return;
    h->OnHealthLost.Add(this, [self](const TakenHit& t) {
        Game* g = self.Get();
        if (!g) return;
        // The player's damage as dealt, before the headshot factor; counted before a death it causes.
        if (CharacterServices::IsPlayer(t.attacker))
            if (DailyMissionController* m = g->dailyMission.Get()) {
                m->AddMissionProgress(MissionType::DealDamage, t.hit.damage);
                if (t.hit.head) m->AddMissionProgress(MissionType::Headshot, 1);
            }
        if (ShowDamage* d = g->damageDisplay.Get()) d->OnTakeDamage(t.loss, t.hit.head, t.headAt);
    });
}

void Game::BindPlayerController(CharacterInformation* stickman) {
    Controller* pc = playerController.Get();
    if (!pc) return;
    pc->SetControl(stickman, this);
    pc->OnPowerUpUsed.Remove(this);
    pc->OnPowerUpUsed.Add(this, [self = Ref<Game>(this)] {
        if (Game* g = self.Get())
            if (MatchScreens* s = g->screens.Get()) s->ShowPowerUpCount();
    });
}

DailyMissionController* Game::Missions() const {
    // Versus counts for nobody's missions.
    return playingMode == GameplayMode::VERSUS ? nullptr : dailyMission.Get();
}

CharacterInformation* Game::PlayerStickman() const {
    const Controller* pc = playerController.Get();
    return pc ? pc->info.Get() : nullptr;
}

// ---- Menu ---------------------------------------------------------------------------------------

void Game::LoadMenu(bool start) {
    ShowBackground(kMenuBackground);
    inGameplay = false;
    if (MatchScreens* s = screens.Get()) s->ShowCoinCounter(true);
    StopAllRoutines();
    ClearOlds();
    fightersHeld = false;
    if (MatchScreens* s = screens.Get()) s->ShowMenu(start, gameSession->Level());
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

// ---- Into a match -------------------------------------------------------------------------------

void Game::LoadGameplay(GameplayMode mode, int id) {
    levelID = id;
    playingMode = mode;
    gameSession->saveLastPlayedGroup = mode == GameplayMode::QUICK_PLAY;
    if (MatchScreens* s = screens.Get()) s->ShowMatch();
    StartNewGame();
}

std::vector<int> Game::OwnedWeaponIds() const {
    std::vector<int> owned;
    for (const auto& t : weaponPool) {
        const Weapon* w = t ? t->Root().GetComponent<Weapon>() : nullptr;
        if (w && PersistenData::GetWeaponLevel(w->Definition().id) >= 0) owned.push_back(w->Definition().id);
    }
    return owned;
}

void Game::StartNewGame() {
    isWinQuickPlay = false;
    inGameplay = true;
    callingEndGame = false;
    if (MatchScreens* s = screens.Get()) s->FillBackpack(OwnedWeaponIds());
    if (Controller* c = playerController.Get()) c->gameObject().SetActive(true);
    if (MatchScreens* s = screens.Get()) s->ShowCoinCounter(false);
    ClearOlds();
    StopAllRoutines();
    if (MatchScreens* s = screens.Get()) s->ShowPreGame();
    SpawnPlayers();
    gameSession->ResetSessionData();
    CreateSession();

    if (Map* map = playingMap.Get()) {
        for (int i = 0; i < kPlayerCount; ++i) {
            CharacterInformation* p = players[i].Get();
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
    HoldFighters(false);

    if (MatchScreens* s = screens.Get()) s->ShowPowerUpCount();
    spawnWeaponCoro = StartRoutine(coroSpawnWeapon(reDropTime));
    // The first drop waits for the end of the count-down.
    allowSpawn = false;
    if (MatchScreens* s = screens.Get()) s->HideContinue();
}

void Game::ClearOlds() {
    for (const Ref<CharacterInformation>& p : players)
        if (CharacterInformation* c = p.Get()) Destroy(&c->gameObject());
    for (const Ref<Weapon>& w : weaponCreated)
        if (Weapon* x = w.Get()) Destroy(&x->gameObject());
    weaponCreated.clear();
    for (const Ref<GameObject>& b : createdBox)
        if (GameObject* x = b.Get()) Destroy(x);
    createdBox.clear();
    if (Map* m = playingMap.Get()) Destroy(&m->gameObject());
}

// ---- Stickmen -----------------------------------------------------------------------------------

CharacterInformation* Game::SpawnStickman(int index) {
    if (!playerPrefab) {
        log::Error("match controller has no stickman template");
        return nullptr;
    }
    GameObject* go = Instantiate(*playerPrefab, Vec3{0, 0, 0}, Quat::Identity());
    CharacterInformation* c = go->GetComponent<CharacterInformation>();
    if (!c) {
        log::Error("stickman template '{}' has no CharacterInformation on its root", playerPrefab->Path());
        Destroy(go);
        return nullptr;
    }
    players[index] = c;
    if (CharacterHealth* h = HealthOf(c))
        h->OnStickmanDie.Add(
            this, [this](CharacterInformation* v, CharacterInformation* k) { OnStickmanDie(v, k); });
    ListenToStickman(c);
    return c;
}

void Game::SetUpStickman(int index) {
    CharacterInformation* c = players[index].Get();
    if (!c) return;
    if (index >= static_cast<int>(playerColors.size())) {
        log::Error("match controller has no colour for stickman {}", index);
        return;
    }
    Color color = playerColors[index];
    c->SetColor(color);
    if (MatchScreens* s = screens.Get()) s->ColorLegend(index, color);
}

void Game::SpawnPlayers() {
    for (int i = 0; i < kPlayerCount; ++i) {
        CharacterInformation* c = SpawnStickman(i);
        if (!c) continue;
        c->gameObject().name = i == 0 ? std::string("You") : "Enemy " + std::to_string(i + 1);
        SetUpStickman(i);
    }
    for (int i = 0; i < kPlayerCount; ++i)
        if (CharacterInformation* c = players[i].Get())
            SetCharacterLayer(&c->gameObject(), kFirstPlayerLayer + i);
    BindPlayerController(players[0].Get());
    log::Info("Spawn Players");

    for (int i = 0; i < kPlayerCount; ++i) {
        CharacterHealth* h = HealthOf(players[i].Get());
        if (!h) continue;
        if (i == 0)
            h->SetHealthBar(1, kPlayerBarColor);
        else
            h->SetHealthBar(kOpponentBarScale, kOpponentBarColor);
    }

    if (CharacterInformation* p = players[0].Get())
        if (AIController* ai = p->GetComponent<AIController>()) ai->SetEnabled(false);
    for (int i = 1; i < kPlayerCount; ++i) {
        CharacterInformation* c = players[i].Get();
        AIController* ai = c ? c->GetComponent<AIController>() : nullptr;
        if (!ai) continue;
        ai->SetEnabled(AllowComputer);
        ai->RegisterEnemies(players);
    }

    if (CharacterHealth* h = HealthOf(players[0].Get()))
        h->damageReduceMultiplier = tune::match::kPlayerDamageReduce;

    DressPlayer();
    const Storage* catalog = Storage::instance();
    for (int i = 1; i < kPlayerCount; ++i) {
        CharacterInformation* c = players[i].Get();
        if (c && catalog && !catalog->outfits.empty()) c->SetOutFit(&catalog->RandomOutfit());
    }
}

void Game::DressPlayer() {
    CharacterInformation* p = players[0].Get();
    const Storage* catalog = Storage::instance();
    if (!p) return;
    if (!catalog || catalog->outfits.empty()) {
        log::Error("no outfit catalog to dress the player's stickman from");
        return;
    }
    // An id outside the catalog (a damaged save) falls back to outfit 0.
    p->SetOutFit(&catalog->GetOutfit(PersistenData::UsingOutfit()));
}

void Game::PlayerSpawn() {
    if (CharacterInformation* old = players[0].Get()) {
        if (CharacterHealth* h = HealthOf(old)) h->OnStickmanDie.Remove(this);
        Destroy(&old->gameObject());
    }
    CharacterInformation* p = SpawnStickman(0);
    if (!p) return;
    p->gameObject().name = "You";
    SetUpStickman(0);
    SetCharacterLayer(&p->gameObject(), kFirstPlayerLayer);
    BindPlayerController(p);
    if (CharacterHealth* h = HealthOf(p)) {
        h->SetHealthBar(1, kPlayerBarColor);
        h->damageReduceMultiplier = tune::match::kPlayerDamageReduce;
    }
    if (AIController* ai = p->GetComponent<AIController>()) ai->SetEnabled(false);
    DressPlayer();
    for (int i = 1; i < kPlayerCount; ++i) {
        CharacterInformation* c = players[i].Get();
        if (AIController* ai = c ? c->GetComponent<AIController>() : nullptr) ai->RegisterEnemies(players);
    }
}

void Game::SetCharacterLayer(GameObject* target, int layer) {
    if (!target) return;
    target->SetLayer(layer);
    for (Transform* child : target->transform.children()) SetCharacterLayer(&child->gameObject(), layer);
}

// ---- Weapons ------------------------------------------------------------------------------------

void Game::FillWeaponPool() {
    if (!weaponPool.empty()) return;
    const Storage* catalog = Storage::instance();
    if (!catalog) {
        log::Warning("match: no catalog, so no weapons drop in");
        return;
    }
    weaponPool = WeaponCatalog::SpawnList(catalog->weapons, Runtime::Current().assets());
    if (weaponPool.size() != catalog->weapons.size())
        log::Error("match: only {} of the catalog's {} weapons can be spawned", weaponPool.size(),
                   catalog->weapons.size());
}

const Template* Game::FindWeaponPrefab(int weaponID) const {
    for (const auto& t : weaponPool) {
        const Weapon* w = t ? t->Root().GetComponent<Weapon>() : nullptr;
        if (w && w->Definition().id == weaponID) return t.get();
    }
    return nullptr;
}

Weapon* Game::SpawnWeapon(int weaponID, CharacterInformation* holder, Vec3 position, bool forcePick,
                          int level) {
    const Template* prefab = FindWeaponPrefab(weaponID);
    if (!prefab) return nullptr;
    GameObject* go = Instantiate(*prefab, position, Quat::Euler(0, 90, 0));
    Weapon* w = go->GetComponent<Weapon>();
    w->SetLevel(level);
    if (holder) {
        if (CharacterFighting* f = holder->GetComponent<CharacterFighting>())
            f->PickupWeapon(w, forcePick);
        else
            log::Warning("'{}' cannot hold weapons", holder->name());
    } else if (Rigidbody* body = w->body()) {
        body->AddTorque(Vec3{tune::match::kDropSpin, 0, 0}, ForceMode::Acceleration);
    }
    weaponCreated.push_back(w);
    return w;
}

bool Game::CanDrawWeapon() const {
    const CharacterInformation* p = PlayerInfo();
    return p && p->isAlive && !p->freeze && inGameplay && allowSpawn && !callingEndGame && !paused;
}

bool Game::DrawWeapon(int weaponID, int level) {
    CharacterInformation* p = PlayerInfo();
    if (!p) return false;
    if (!SpawnWeapon(weaponID, p, Vec3{0, 0, 0}, true, level)) {
        log::Warning("no weapon {} to draw from the backpack", weaponID);
        return false;
    }
    return true;
}

Routine Game::coroSpawnWeapon(float delayTime) {
    // Checked after every physics step, so a drop never happens before the step that follows the start.
    for (;;) {
        co_await WaitFixedStep{};
        if (sinceSpawnWeapon <= 0 && allowSpawn) {
            sinceSpawnWeapon = delayTime;
            for (const Ref<Weapon>& w : previousSpawn) {
                Weapon* x = w.Get();
                if (!x || x->owner) continue;
                std::erase_if(weaponCreated, [x](const Ref<Weapon>& r) { return r.Get() == x; });
                Destroy(&x->gameObject());
            }
            previousSpawn.clear();
            for (const Ref<Transform>& point : weaponSpawns) {
                if (!point) continue;
                int k = Random::Global().Range(0, static_cast<int>(weaponPool.size()));
                if (Weapon* w = SpawnWeapon(k, nullptr, point->position(), false, 0))
                    previousSpawn.push_back(w);
            }
        }
        sinceSpawnWeapon -= Time::Get().fixedDeltaTime;
    }
}

// ---- Session and map ----------------------------------------------------------------------------

void Game::CreateSession() {
    SetPlayersHealth();
    for (int i = 1; i < kPlayerCount; ++i) {
        CharacterInformation* c = players[i].Get();
        if (AIController* ai = c ? c->GetComponent<AIController>() : nullptr) {
            ai->ResetDelay();
            ai->ResetTarget();
        }
    }
    // The controls stay dead until the count-down ends.
    if (Controller* pc = playerController.Get()) {
        pc->holdAttack = false;
        pc->canControl = false;
    }
    SpawnMap(gameSession->currentMapID);
    alreadyShowRespawn = false;
}

void Game::SetPlayersHealth() {
    CharacterInformation* player = playerController ? playerController->info.Get() : players[0].Get();
    if (CharacterHealth* h = HealthOf(player))
        h->Respawn(OutfitData::MaxHealth(gameSession->playerBaseHP, player->activeOutfit));
    for (int i = 1; i < kPlayerCount; ++i)
        if (CharacterHealth* h = HealthOf(players[i].Get())) h->Respawn(gameSession->GetLevelEnemyHealth());
}

const Template* Game::FindMapPrefab(int mapID) const {
    for (const auto& t : mapPrefabs) {
        const Map* m = t ? t->Root().GetComponent<Map>() : nullptr;
        if (m && m->id == mapID) return t.get();
    }
    return nullptr;
}

void Game::SpawnMap(int mapID) {
    if (Map* old = playingMap.Get()) Destroy(&old->gameObject());
    playingMap.Reset();
    const Template* prefab = FindMapPrefab(mapID);
    if (!prefab) {
        log::Error("no map with id {}", mapID);
        return;
    }
    GameObject* go = Instantiate(*prefab, Vec3{0, 0, 0}, Quat::Identity());
    log::Info("map {} ({})", mapID, go->name);
    playingMap = go->GetComponent<Map>();
    ShowBackground(playingMap->backgroundID);
}

void Game::ShowBackground(int index) {
    BackgroundSprite* bg = mapBackground.Get();
    if (!bg) return;
    if (index < 0 || index >= static_cast<int>(bgSprites.size())) {
        log::Error("no background picture {}", index);
        return;
    }
    bg->sprite = bgSprites[index];
}

// ---- Queries and listeners ----------------------------------------------------------------------

int Game::AlivePlayers() const {
    int n = 0;
    for (const Ref<CharacterInformation>& p : players)
        if (p && p->isAlive) ++n;
    return n;
}

void Game::ShowBlur(bool) {}

void Game::ShowLevelProgress(float, float) {}

// OnStickmanDie and the rest of the level and wave flow are in GameFlow.cpp.

void Game::Update() {
    // Debug keys: H kills every opponent, O hands the player a random pool weapon at level 10.
    CharacterInformation* player = playerController ? playerController->info.Get() : nullptr;
    if (Input::GetKeyDown(KeyCode::H)) {
        for (int i = 1; i < kPlayerCount; ++i)
            if (CharacterHealth* h = HealthOf(players[i].Get())) h->TakeDamage(1000, player, false);
    }
    if (Input::GetKeyDown(KeyCode::O)) {
        int k = Random::Global().Range(0, static_cast<int>(weaponPool.size()));
        SpawnWeapon(k, player, Vec3{0, 0, 0}, true, 10);
    }
}

}  // namespace rf
