/*
 * Creates and destroys the weapons and crates of a match. Weapons handed out, drawn or dropped all
 * go through SpawnWeapon, which lists them so they can be destroyed together. Two routines on Game
 * count their timers down by the fixed step: StartDropping starts the weapon one with drops still
 * shut, OpenForFight lets it drop and may start the crate one, and CloseForWaveChange ends the
 * crates but leaves the weapon routine running, idle until the next opening. The pool has to be
 * filled before any weapon can be made.
 */
#include "match/WeaponDrops.h"

#include "character/CharacterFighting.h"
#include "character/CharacterInformation.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "match/Game.h"
#include "platform/physics/Rigidbody.h"
#include "progress/PersistenData.h"
#include "progress/Storage.h"
#include "weapons/Weapon.h"
#include "weapons/WeaponCatalog.h"

namespace rf {

// ---- The pool -----------------------------------------------------------------------------------

void WeaponDrops::FillWeaponPool() {
    // A pool that already has entries is kept, so calling this again after a successful fill
    // changes nothing.
    if (!game.weaponPool.empty()) return;
    const Storage* catalog = Storage::instance();
    if (!catalog) {
        log::Warning("match: no catalog, so no weapons drop in");
        return;
    }
    game.weaponPool = WeaponCatalog::SpawnList(catalog->weapons, Runtime::Current().assets());
    if (game.weaponPool.size() != catalog->weapons.size())
        log::Error("match: only {} of the catalog's {} weapons can be spawned", game.weaponPool.size(),
                   catalog->weapons.size());
}

const Template* WeaponDrops::FindWeaponPrefab(int weaponID) const {
    for (const auto& t : game.weaponPool) {
        const Weapon* w = t ? t->Root().GetComponent<Weapon>() : nullptr;
        if (w && w->Definition().id == weaponID) return t.get();
    }
    return nullptr;
}

std::vector<int> WeaponDrops::OwnedWeaponIds() const {
    std::vector<int> owned;
    for (const auto& t : game.weaponPool) {
        const Weapon* w = t ? t->Root().GetComponent<Weapon>() : nullptr;
        // Level 0 already counts as owned; only a negative level leaves the weapon out.
        if (w && PersistenData::GetWeaponLevel(w->Definition().id) >= 0) owned.push_back(w->Definition().id);
    }
    return owned;
}

Weapon* WeaponDrops::SpawnWeapon(int weaponID, CharacterInformation* holder, Vec3 position, bool forcePick,
                                 int level) {
    const Template* prefab = FindWeaponPrefab(weaponID);
    if (!prefab) return nullptr;
    GameObject* go = Instantiate(*prefab, position, Quat::Euler(0, 90, 0));
    Weapon* w = go->GetComponent<Weapon>();
    // Events and level are set before the pickup, so PickupWeapon gets a weapon that already has
    // both.
    w->events = game.events;
    w->SetLevel(level);
    if (holder) {
        if (CharacterFighting* f = holder->GetComponent<CharacterFighting>())
            f->PickupWeapon(w, forcePick);
        else
            log::Warning("'{}' cannot hold weapons", holder->name());
    } else if (Rigidbody* body = w->body()) {
        body->AddTorque(Vec3{tune::match::kDropSpin, 0, 0}, ForceMode::Acceleration);
    }
    // Held and loose weapons are both listed; one left out would survive DestroyWeapons and
    // DestroyAll.
    weaponCreated.push_back(w);
    return w;
}

// ---- The backpack and the debug key -------------------------------------------------------------

bool WeaponDrops::CanDraw() const {
    const CharacterInformation* p = game.roster.PlayerInfo();
    // Sharing allowSpawn with the drops keeps the backpack shut during the count-down and after a
    // wave closes, even while the player is alive and free to move.
    return p && p->isAlive && !p->freeze && game.inGameplay && allowSpawn && !game.flow.callingEndGame &&
           !game.flow.IsPaused();
}

bool WeaponDrops::Draw(int weaponID, int level) {
    CharacterInformation* p = game.roster.PlayerInfo();
    if (!p) return false;
    if (!SpawnWeapon(weaponID, p, Vec3{0, 0, 0}, true, level)) {
        log::Warning("no weapon {} to draw from the backpack", weaponID);
        return false;
    }
    return true;
}

void WeaponDrops::HandRandomWeapon(CharacterInformation* holder, int level) {
    int k = Random::Global().Range(0, static_cast<int>(game.weaponPool.size()));
    SpawnWeapon(k, holder, Vec3{0, 0, 0}, true, level);
}

// ---- Drops and crates over a match --------------------------------------------------------------

void WeaponDrops::StartDropping() {
    spawnWeaponCoro = game.StartRoutine(coroSpawnWeapon(game.reDropTime));
    // The first drop waits for the end of the count-down.
    allowSpawn = false;
}

void WeaponDrops::OpenForFight() {
    allowSpawn = true;
    // Zero makes the weapon routine drop at its next fixed step, whatever was left of the old
    // interval.
    sinceSpawnWeapon = 0;
    // The draw runs from 0 to 100, so the constant is a percentage: a value of 30 would bring
    // crates at about 30 of 100 openings.
    if (Random::Global().Range(0.0f, 100.0f) < tune::match::kCrateWaveChance) {
        sinceSpawnBox = tune::match::kFirstCrateDelay;
        // A crate routine still running is stopped first; two of them would both count
        // sinceSpawnBox down, and crates would come twice as fast.
        if (SpawnExplodingBoxCoro) game.StopRoutine(SpawnExplodingBoxCoro);
        SpawnExplodingBoxCoro = game.StartRoutine(coroSpawnExplodingBox(tune::match::kCrateInterval));
    }
}

void WeaponDrops::CloseForWaveChange() {
    if (SpawnExplodingBoxCoro) game.StopRoutine(SpawnExplodingBoxCoro);
    SpawnExplodingBoxCoro = {};
    DestroyCrates();
    allowSpawn = false;
}

void WeaponDrops::DestroyWeapons() {
    for (const Ref<Weapon>& w : weaponCreated)
        if (Weapon* x = w.Get()) Destroy(&x->gameObject());
    weaponCreated.clear();
    // These weapons are in weaponCreated too, unless already gone, so the loop above has dealt
    // with them and only the references need clearing.
    previousSpawn.clear();
}

// Only the routines end here; weapons, crates and allowSpawn stay as they are.
void WeaponDrops::StopRoutines() {
    if (SpawnExplodingBoxCoro) game.StopRoutine(SpawnExplodingBoxCoro);
    if (spawnWeaponCoro) game.StopRoutine(spawnWeaponCoro);
    SpawnExplodingBoxCoro = {};
    spawnWeaponCoro = {};
}

void WeaponDrops::DestroyAll() {
    // The last drop stays listed: its weapons are gone, and the next drop skips what is gone.
    for (const Ref<Weapon>& w : weaponCreated)
        if (Weapon* x = w.Get()) Destroy(&x->gameObject());
    weaponCreated.clear();
    DestroyCrates();
}

void WeaponDrops::DestroyCrates() {
    for (const Ref<GameObject>& b : createdBox)
        if (GameObject* x = b.Get()) Destroy(x);
    createdBox.clear();
}

Routine WeaponDrops::coroSpawnWeapon(float delayTime) {
    // Checked after every physics step, so a drop never happens before the step that follows the start.
    for (;;) {
        co_await WaitFixedStep{};
        if (sinceSpawnWeapon <= 0 && allowSpawn) {
            // The step that drops also subtracts its own time below, so the spacing comes out
            // even: with a delay of 1 and steps of 0.25 the timer reads 0.75, 0.5, 0.25, 0, and
            // the fourth step after a drop makes the next one.
            sinceSpawnWeapon = delayTime;
            for (const Ref<Weapon>& w : previousSpawn) {
                Weapon* x = w.Get();
                // A weapon someone holds survives the new drop. It leaves previousSpawn but stays
                // in weaponCreated, so later drops no longer touch it and it goes with the match's
                // other weapons.
                if (!x || x->owner) continue;
                // The entry is taken out while its reference still resolves to x; the comparison
                // depends on that, so this comes before Destroy.
                std::erase_if(weaponCreated, [x](const Ref<Weapon>& r) { return r.Get() == x; });
                Destroy(&x->gameObject());
            }
            previousSpawn.clear();
            for (const Ref<Transform>& point : game.weaponSpawns) {
                if (!point) continue;
                int k = Random::Global().Range(0, static_cast<int>(game.weaponPool.size()));
                if (Weapon* w = SpawnWeapon(k, nullptr, point->position(), false, 0))
                    previousSpawn.push_back(w);
            }
        }
        sinceSpawnWeapon -= Time::Get().fixedDeltaTime;
    }
}

Routine WeaponDrops::coroSpawnExplodingBox(float delayTime) {
    if (!game.explodingBox)
        log::Warning("this wave rains crates, but the match controller has no crate template");
    for (;;) {
        co_await WaitFixedStep{};
        if (sinceSpawnBox <= 0) {
            // The timer restarts before the cap is checked, so a crate refused at the cap is
            // skipped, not postponed: the next try comes a full interval later.
            sinceSpawnBox = delayTime;
            const int z = Random::Global().Range(tune::match::kCrateMinZ, tune::match::kCrateMaxZ);
            // Blown crates are gone; a long wave cannot pile up more than the cap of live ones.
            std::erase_if(createdBox, [](const Ref<GameObject>& b) { return !b; });
            if (game.explodingBox && static_cast<int>(createdBox.size()) < tune::match::kMaxLiveCrates) {
                GameObject* crate =
                    Instantiate(*game.explodingBox, Vec3{0, tune::match::kCrateHeight, static_cast<float>(z)},
                                Quat::Identity());
                game.HandEventsToCrates(*crate);
                // Listing the crate makes it count towards the cap and lets DestroyCrates remove
                // it when the wave closes.
                createdBox.push_back(crate);
            }
        }
        sinceSpawnBox -= Time::Get().fixedDeltaTime;
    }
}

}  // namespace rf
