/*
 * Builds the stickmen of a match and keeps them in the vector `players`, where index 0 is the
 * player and the rest are opponents. Spawning instantiates the template, stores the result at its
 * index and hooks up the match's listeners; colours, layers, controls, computer control and
 * outfits follow. A continue replaces entry 0 alone and repeats the player's part of that set-up.
 * Methods look each stickman up again through its Ref and skip empty entries, so a destroyed
 * stickman needs no clean-up here. The vector must already have Game::kPlayerCount entries before
 * anything is spawned, since entries are assigned, not appended.
 */
#include "match/MatchRoster.h"

#include <string>

#include "character/CharacterHealth.h"
#include "character/CharacterInformation.h"
#include "character/CharacterServices.h"
#include "control/AIController.h"
#include "control/Controller.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "match/Game.h"
#include "match/MatchScreens.h"
#include "progress/DailyMissionController.h"
#include "progress/OutfitData.h"
#include "progress/PersistenData.h"
#include "progress/Storage.h"
#include "weapons/ShowDamage.h"

namespace rf {

namespace {

constexpr float kOpponentBarScale = 0.75f;
// Channels are written as 0 to 255 values and divided down to the 0 to 1 range, so 214 becomes
// about 0.84.
const Color kPlayerBarColor{34 / 255.0f, 214 / 255.0f, 31 / 255.0f, 1};
const Color kOpponentBarColor{218 / 255.0f, 55 / 255.0f, 53 / 255.0f, 1};

// Gives null for a null stickman, which lets callers pass an empty roster entry straight in. The
// stickman's own reference is tried first, and the component search covers one whose reference is
// not filled.
CharacterHealth* HealthOf(CharacterInformation* c) {
    if (!c) return nullptr;
    if (CharacterHealth* h = c->characterHealth.Get()) return h;
    return c->GetComponent<CharacterHealth>();
}

}  // namespace

// The listeners below are keyed by the match controller, so that they go with it and one Remove takes
// the match's own off a stickman.

CharacterInformation* MatchRoster::SpawnStickman(int index) {
    if (!game.playerPrefab) {
        log::Error("match controller has no stickman template");
        return nullptr;
    }
    GameObject* go = Instantiate(*game.playerPrefab, Vec3{0, 0, 0}, Quat::Identity());
    CharacterInformation* c = go->GetComponent<CharacterInformation>();
    if (!c) {
        log::Error("stickman template '{}' has no CharacterInformation on its root",
                   game.playerPrefab->Path());
        // The instance already exists in the scene at this point, so it has to go or it would stay
        // there outside the roster.
        Destroy(go);
        return nullptr;
    }
    players[index] = c;
    if (CharacterHealth* h = HealthOf(c)) {
        h->events = game.events;
        h->OnStickmanDie.Add(
            &game, [g = &game](CharacterInformation* v, CharacterInformation* k) { g->OnStickmanDie(v, k); });
    }
    ListenToStickman(c);
    return c;
}

void MatchRoster::ListenToStickman(CharacterInformation* stickman) {
    // The callbacks hold a Ref to the match and look it up on each call, so one that fires after
    // the match is gone does nothing.
    if (!stickman) return;
    // The stickman's own events: their listeners go with it, and StopListening takes these off survivors.
    const Ref<Game> self(&game);
    stickman->OnPlayerRun.Add(&game, [self](float amount) {
        if (Game* g = self.Get())
            if (DailyMissionController* m = g->dailyMission.Get())
                m->AddMissionProgress(MissionType::Run, amount);
    });
    stickman->OnPlayerPickUpWeapon.Add(&game, [self] {
        if (Game* g = self.Get())
            if (DailyMissionController* m = g->dailyMission.Get())
                m->AddMissionProgress(MissionType::PickUpWeapon, 1);
    });
    CharacterHealth* h = HealthOf(stickman);
    // A stickman without health still keeps the run and pickup listeners added above.
    if (!h) return;
    h->OnHealthLost.Add(&game, [self](const TakenHit& t) {
        Game* g = self.Get();
        if (!g) return;
        // The player's damage as dealt, before the headshot factor; counted before a death it causes.
        if (CharacterServices::IsPlayer(t.attacker))
            if (DailyMissionController* m = g->dailyMission.Get()) {
                m->AddMissionProgress(MissionType::DealDamage, t.hit.damage);
                if (t.hit.head) m->AddMissionProgress(MissionType::Headshot, 1);
            }
        // Outside the attacker test, so hits between opponents show a number too. It shows the
        // health lost (t.loss), while the mission counts t.hit.damage.
        if (ShowDamage* d = g->damageDisplay.Get()) d->OnTakeDamage(t.loss, t.hit.head, t.headAt);
    });
}

void MatchRoster::StopListening() {
    for (const Ref<CharacterInformation>& p : players) {
        CharacterInformation* c = p.Get();
        if (!c) continue;
        c->OnPlayerRun.Remove(&game);
        c->OnPlayerPickUpWeapon.Remove(&game);
        if (CharacterHealth* h = HealthOf(c)) {
            h->OnStickmanDie.Remove(&game);
            h->OnHealthLost.Remove(&game);
        }
    }
    // The power-up listener sits on the controller, not on a stickman, so the loop above does not
    // reach it.
    if (Controller* pc = game.playerController.Get()) pc->OnPowerUpUsed.Remove(&game);
}

void MatchRoster::BindPlayerController(CharacterInformation* stickman) {
    Controller* pc = game.playerController.Get();
    if (!pc) return;
    pc->SetControl(stickman, &game);
    // Binding happens again after a continue on the same controller; removing first leaves the
    // match with one listener there instead of adding another.
    pc->OnPowerUpUsed.Remove(&game);
    pc->OnPowerUpUsed.Add(&game, [self = Ref<Game>(&game)] {
        if (Game* g = self.Get())
            if (MatchScreens* s = g->Screens()) s->ShowPowerUpCount();
    });
}

// Needs an entry in playerColors for the index. Without one the stickman keeps its template colour
// and the legend is left alone.
void MatchRoster::SetUpStickman(int index) {
    CharacterInformation* c = players[index].Get();
    if (!c) return;
    if (index >= static_cast<int>(game.playerColors.size())) {
        log::Error("match controller has no colour for stickman {}", index);
        return;
    }
    Color color = game.playerColors[index];
    c->SetColor(color);
    if (MatchScreens* s = game.Screens()) s->ColorLegend(index, color);
}

void MatchRoster::SpawnPlayers() {
    for (int i = 0; i < Game::kPlayerCount; ++i) {
        CharacterInformation* c = SpawnStickman(i);
        if (!c) continue;
        // The number is the index plus one, so the opponents are named from "Enemy 2" up.
        c->gameObject().name = i == 0 ? std::string("You") : "Enemy " + std::to_string(i + 1);
        SetUpStickman(i);
    }
    // Each stickman gets a layer of its own: index 2 goes on kFirstPlayerLayer + 2.
    for (int i = 0; i < Game::kPlayerCount; ++i)
        if (CharacterInformation* c = players[i].Get())
            SetCharacterLayer(&c->gameObject(), Game::kFirstPlayerLayer + i);
    BindPlayerController(players[0].Get());
    log::Info("Spawn Players");

    for (int i = 0; i < Game::kPlayerCount; ++i) {
        CharacterHealth* h = HealthOf(players[i].Get());
        if (!h) continue;
        if (i == 0)
            h->SetHealthBar(1, kPlayerBarColor);
        else
            h->SetHealthBar(kOpponentBarScale, kOpponentBarColor);
    }

    // The player's stickman comes from the same template as the opponents, so any computer control
    // on it must be switched off.
    if (CharacterInformation* p = players[0].Get())
        if (AIController* ai = p->GetComponent<AIController>()) ai->SetEnabled(false);
    // Runs after the spawn loop because RegisterEnemies takes the whole roster, which must be
    // filled by then.
    for (int i = 1; i < Game::kPlayerCount; ++i) {
        CharacterInformation* c = players[i].Get();
        AIController* ai = c ? c->GetComponent<AIController>() : nullptr;
        if (!ai) continue;
        ai->SetEnabled(game.AllowComputer);
        ai->RegisterEnemies(players);
    }

    if (CharacterHealth* h = HealthOf(players[0].Get()))
        h->damageReduceMultiplier = tune::match::kPlayerDamageReduce;

    DressPlayer();
    const Storage* catalog = Storage::instance();
    for (int i = 1; i < Game::kPlayerCount; ++i) {
        CharacterInformation* c = players[i].Get();
        if (c && catalog && !catalog->outfits.empty()) c->SetOutFit(&catalog->RandomOutfit());
    }
}

void MatchRoster::DressPlayer() {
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

void MatchRoster::PlayerSpawn() {
    if (CharacterInformation* old = players[0].Get()) {
        // Taken off before the old stickman goes, so that nothing it still raises can count as
        // another death in the match.
        if (CharacterHealth* h = HealthOf(old)) h->OnStickmanDie.Remove(&game);
        Destroy(&old->gameObject());
    }
    CharacterInformation* p = SpawnStickman(0);
    if (!p) return;
    p->gameObject().name = "You";
    SetUpStickman(0);
    SetCharacterLayer(&p->gameObject(), Game::kFirstPlayerLayer);
    BindPlayerController(p);
    if (CharacterHealth* h = HealthOf(p)) {
        h->SetHealthBar(1, kPlayerBarColor);
        // The multiplier belongs to the health component, so the new stickman needs it set again.
        h->damageReduceMultiplier = tune::match::kPlayerDamageReduce;
    }
    if (AIController* ai = p->GetComponent<AIController>()) ai->SetEnabled(false);
    DressPlayer();
    // Entry 0 is now a different stickman, so the opponents are given the roster anew.
    for (int i = 1; i < Game::kPlayerCount; ++i) {
        CharacterInformation* c = players[i].Get();
        if (AIController* ai = c ? c->GetComponent<AIController>() : nullptr) ai->RegisterEnemies(players);
    }
}

// Calls itself for each child, because setting the layer on an object is done separately from its
// children.
void MatchRoster::SetCharacterLayer(GameObject* target, int layer) {
    if (!target) return;
    target->SetLayer(layer);
    for (Transform* child : target->transform.children()) SetCharacterLayer(&child->gameObject(), layer);
}

void MatchRoster::SetPlayersHealth() {
    // Dereferenced without a test: a game session must exist before this is called.
    const QuickplayMode& session = *game.gameSession;
    CharacterInformation* player =
        game.playerController ? game.playerController->info.Get() : players[0].Get();
    // `player` is read only once HealthOf has found something, which it cannot do for a null
    // stickman.
    if (CharacterHealth* h = HealthOf(player))
        h->Respawn(OutfitData::MaxHealth(session.playerBaseHP, player->activeOutfit));
    for (int i = 1; i < Game::kPlayerCount; ++i)
        if (CharacterHealth* h = HealthOf(players[i].Get())) h->Respawn(session.GetLevelEnemyHealth());
}

void MatchRoster::ResetOpponents() {
    for (int i = 1; i < Game::kPlayerCount; ++i) {
        CharacterInformation* c = players[i].Get();
        if (AIController* ai = c ? c->GetComponent<AIController>() : nullptr) {
            ai->ResetDelay();
            ai->ResetTarget();
        }
    }
}

// The player counts as well: with the player and one opponent left the result is 2. Destroyed
// stickmen are left out.
int MatchRoster::AlivePlayers() const {
    int n = 0;
    for (const Ref<CharacterInformation>& p : players)
        if (p && p->isAlive) ++n;
    return n;
}

CharacterInformation* MatchRoster::PlayerInfo() const {
    if (const Controller* pc = game.playerController.Get())
        if (CharacterInformation* c = pc->info.Get()) return c;
    return players.empty() ? nullptr : players[0].Get();
}

void MatchRoster::Hold(bool enableCollider) {
    for (const Ref<CharacterInformation>& p : players)
        if (CharacterInformation* c = p.Get()) c->Freeze(enableCollider);
    held = true;
}

void MatchRoster::Release() {
    // Cleared before the first DeFreeze, so code that runs during the release already sees Held()
    // as false.
    held = false;
    for (const Ref<CharacterInformation>& p : players)
        if (CharacterInformation* c = p.Get()) c->DeFreeze();
}

void MatchRoster::KillOpponents(CharacterInformation* attacker) {
    // Starts at 1 to spare the player, and reads the entry afresh at each step, so one emptied by
    // an earlier death is skipped.
    for (int i = 1; i < Game::kPlayerCount; ++i)
        if (CharacterHealth* h = HealthOf(players[i].Get())) h->TakeDamage(1000, attacker, false);
}

// The vector keeps its size and its entries merely read empty afterwards, so the indexes stay
// valid for the next spawn. The held mark is not touched; ForgetHeld clears it.
void MatchRoster::DestroyAll() {
    for (const Ref<CharacterInformation>& p : players)
        if (CharacterInformation* c = p.Get()) Destroy(&c->gameObject());
}

}  // namespace rf
