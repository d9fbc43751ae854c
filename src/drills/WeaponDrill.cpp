/*
 * Measures weapons and bomb crates on the arena's stickman and writes the results as JSON. Shoot
 * freezes the stickman and, for each catalog weapon and range, sets up a fresh target and weapon,
 * fires from the fixed-step callback, and polls the scene after each frame to follow the
 * projectiles. Hits arrive through a shared WeaponEvents, crossings come from the polling, and
 * both meet in the list of flights, tallied before the next range starts. Blast leaves the
 * stickman free, sets off one of two crates beside it and records damage and body speeds for a
 * second.
 */
#include "drills/WeaponDrill.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "character/AimHelper.h"
#include "character/CharacterFighting.h"
#include "character/CharacterHealth.h"
#include "character/CharacterInformation.h"
#include "character/CharacterRotation.h"
#include "drills/DrillArena.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "platform/physics/Rigidbody.h"
#include "progress/Storage.h"
#include "weapons/BombCrate.h"
#include "weapons/DamageReceiver.h"
#include "weapons/Bullet.h"
#include "weapons/Explosion.h"
#include "weapons/Grenade.h"
#include "weapons/Weapon.h"
#include "weapons/WeaponCatalog.h"
#include "weapons/WeaponEvents.h"

namespace rf {

namespace {

using Json = nlohmann::json;

constexpr int kTargetLayer = 10;  // the drill's stickman is on its template's layer, 9
// Also given to the shooter and to the blast victim. A float near one million moves in steps of
// 0.0625, so health read back is that coarse, while damage is summed from the events instead.
constexpr float kTargetHealth = 1e6f;
constexpr float kSettleSeconds = 1.5f;
/// After the last shot of a range, time for the projectiles still flying to arrive.
constexpr float kFlightWait = 2.5f;
/// A projectile this far beyond the target's far side, within its height, went through it.
constexpr float kBeyond = 0.3f;
// With the distance below, the crates stand 2.0 and 3.5 from the stickman, both towards -z.
constexpr float kCrateGap = 1.5f;         // between the two crates
constexpr float kCrateDistance = 2.0f;    // from the stickman to the nearer crate
constexpr float kBlastWatchSeconds = 1.0f;

// Rounds to three decimals in double, so 2/3 is written as 0.667 without float noise in the JSON.
double Round(float v) {
    return std::nearbyint(static_cast<double>(v) * 1000.0) / 1000.0;
}

// The layer belongs to each object separately, so the whole hierarchy is walked; setting the root
// alone would leave the limbs on the template's layer.
void SetLayerDeep(Transform& t, int layer) {
    t.gameObject().SetLayer(layer);
    for (Transform* k : t.children()) SetLayerDeep(*k, layer);
}

Vec3 MainOf(const CharacterInformation& c) {
    return c.mainRig ? c.mainRig->position() : c.transform().position();
}

/// A still stickman: instantiated, given a health that outlasts the drill, and held frozen.
CharacterInformation* MakeTarget(Runtime& runtime, Vec3 feet, std::string& error) {
    std::shared_ptr<Template> t = runtime.assets().Load<Template>("templates/stickman.json");
    if (!t) {
        error = "no stickman template";
        return nullptr;
    }
    GameObject* o = Instantiate(*t, feet, Quat::Identity());
    SetLayerDeep(o->transform, kTargetLayer);
    auto* c = o->GetComponent<CharacterInformation>();
    auto* h = o->GetComponent<CharacterHealth>();
    if (!c || !h) {
        error = "the target stickman lacks a hub or health";
        return nullptr;
    }
    h->Respawn(kTargetHealth);
    // Still free to move at this point: the caller lets it stand up first and then freezes it.
    return c;
}

/// The band a projectile cannot cross without touching the stickman: from its hip up to its head, where
/// the torso is solid all the way; and the z range its bodies cover.
struct Extent {
    // Inverted limits, so the first body sets both ends of the z range.
    float yMin = 1e9f, yMax = -1e9f, zMin = 1e9f, zMax = -1e9f;
};
Extent ExtentOf(const CharacterInformation& c) {
    Extent e;
    for (const Ref<Rigidbody>& r : c.rigidbodies)
        if (const Rigidbody* b = r.Get()) {
            const Vec3 p = b->position();
            e.zMin = std::min(e.zMin, p.z), e.zMax = std::max(e.zMax, p.z);
        }
    const Vec3 main = MainOf(c);
    // The hip is taken to be the parent of the main body. Without a parent or a body on it, the
    // band starts at the main body's own height.
    const Rigidbody* hip = c.mainRig && c.mainRig->transform().parent()
                               ? c.mainRig->transform().parent()->gameObject().GetComponent<Rigidbody>()
                               : nullptr;
    e.yMin = hip ? hip->position().y : main.y;
    e.yMax = c.headTransform ? c.headTransform->position().y : main.y;
    return e;
}

// Compares the hub found above the part by address, so a hit on the shooter or on another stickman
// does not count for the target.
bool IsPartOf(const Component& part, const CharacterInformation& who) {
    return part.GetComponentInParent<CharacterInformation>() == &who;
}

/// One projectile followed through its flight.
struct Flight {
    Ref<Bullet> projectile;
    Ref<Explosion> blast;  // a grenade's, once known
    bool hit = false;
    bool passed = false;
    bool counted = false;
};

// A flight adds to hits or to passThroughs, not both; shots minus the two is the number that
// missed altogether.
struct Tally {
    int shots = 0, hits = 0, passThroughs = 0;
    Json ToJson() const { return {{"shots", shots}, {"hits", hits}, {"passThroughs", passThroughs}}; }
};

}  // namespace

// Returns false early when a part, the catalog or a target is missing. A weapon without a template
// is skipped instead, and the failure is reported after the others have been measured.
bool WeaponDrill::Shoot(DrillArena& arena, Runtime& runtime, Json& out, std::string& error) {
    CharacterInformation* shooter = arena.hub;
    CharacterFighting* fighting = shooter ? shooter->GetComponent<CharacterFighting>() : nullptr;
    AimHelper* aim = shooter ? shooter->GetComponentInChildren<AimHelper>(true) : nullptr;
    CharacterRotation* rotation = shooter ? shooter->GetComponent<CharacterRotation>() : nullptr;
    if (!fighting || !aim || !rotation) {
        error = "the stickman lacks its fighting, aim or facing";
        return false;
    }
    GameObject* catalogObject = runtime.scene().CreateObject("DrillCatalog");
    Storage* catalog = catalogObject->AddComponent<Storage>();
    if (!catalog->LoadCatalog(runtime.assets(), "catalog.json")) {
        error = "the catalog does not load";
        return false;
    }
    // Elapsed time is a frame count times 1/60, so the small slack keeps float rounding from
    // adding a frame: 1.5 seconds is 90 frames.
    const float settleUntil = arena.Elapsed() + kSettleSeconds;
    while (arena.Elapsed() < settleUntil - 1e-4f) arena.Frame();
    // Held in place so that every range is measured from the same spot.
    shooter->Freeze(true);
    rotation->lookingRight = true;
    // Its own grenades land close at the short ranges; the drill measures the weapons, not the shooter.
    if (auto* h = shooter->GetComponent<CharacterHealth>()) h->Respawn(kTargetHealth);

    std::vector<Flight> flights;
    // The handlers below capture this by reference and so follow the current target; while it is
    // null between ranges they ignore what is reported.
    CharacterInformation* target = nullptr;
    // The drill's weapons report here, as a match's report to the match.
    const auto events = std::make_shared<WeaponEvents>();
    events->OnHit.Add(&arena, [&](Bullet& b, DamageReceiver& part) {
        if (!target || !IsPartOf(part, *target)) return;
        for (Flight& f : flights)
            if (f.projectile.Get() == &b) f.hit = true;
    });
    // A grenade hurts through its explosion, so the flight is found by the blast that follow()
    // recorded for it, not by the projectile.
    events->OnHurt.Add(&arena, [&](Explosion& e, DamageReceiver& part, float) {
        if (!target || !IsPartOf(part, *target)) return;
        for (Flight& f : flights)
            if (f.blast.Get() == &e) f.hit = true;
    });

    Json weapons = Json::object();
    bool allFound = true;
    for (const CatalogWeapon& entry : catalog->weapons) {
        std::shared_ptr<Template> t = WeaponCatalog::LoadTemplate(entry, runtime.assets());
        if (!t) {
            allFound = false;
            continue;
        }
        // The drill counts shots, not magazines.
        auto endless = std::make_shared<CatalogWeapon>(entry);
        // Changed on a copy, so the catalog entry keeps its own ammo. 1 << 20 is 1048576 rounds,
        // far more than the drill can ask for.
        endless->baseAmmo = 1 << 20;
        Tally total;
        Json byRange = Json::object();
        for (float range : kRanges) {
            const Vec3 from = MainOf(*shooter);
            // The range runs from the shooter's main body towards -z: with that body at z = 0, a
            // range of 5 puts the target's feet at z = -5.
            target = MakeTarget(runtime, {0, DrillArena::kGroundTop + 0.25f, from.z - range}, error);
            if (!target) return false;
            // Let it stand up before holding it still.
            const float standUntil = arena.Elapsed() + kSettleSeconds;
            while (arena.Elapsed() < standUntil - 1e-4f) arena.Frame();
            target->Freeze(true);

            Weapon* w = Instantiate(*t, MainOf(*shooter), Quat::Euler(0, 90, 0))->GetComponent<Weapon>();
            w->definition = endless;
            w->events = events;
            w->SetLevel(0);
            fighting->PickupWeapon(w, true);
            // Half a second of aiming before the first attack, so the arm has time to come round
            // to the target.
            const float aimUntil = arena.Elapsed() + 0.5f;
            int asked = 0;
            // Taken once, after the freeze; it stays valid because the target no longer moves.
            const Extent body = ExtentOf(*target);
            arena.SetFixedStep([&] {
                aim->TargetAim(MainOf(*target));
                if (arena.Elapsed() < aimUntil || asked >= kShotsPerRange) return;
                // Counts attacks requested while the weapon is ready. The tally counts projectiles
                // instead, so a weapon that launches several per attack shows more shots than
                // this.
                if (w->canShoot) {
                    fighting->Attack();
                    ++asked;
                }
            });
            // Follow every projectile: new ones join, live ones are checked for crossing the target.
            auto follow = [&] {
                for (Bullet* b : runtime.scene().FindObjectsOfType<Bullet>()) {
                    auto known = std::find_if(flights.begin(), flights.end(),
                                              [b](const Flight& f) { return f.projectile.Get() == b; });
                    if (known == flights.end()) {
                        flights.push_back({Ref<Bullet>(b), {}, false, false, false});
                        // Looked up again because push_back may move the vector's storage and
                        // leave the old iterator dangling.
                        known = flights.end() - 1;
                    }
                    if (auto* g = dynamic_cast<Grenade*>(b); g && g->explode) known->blast = g->explode;
                    const Vec3 p = b->transform().position();
                    // Shots fly towards -z, so beyond means a smaller z: with the farthest body at
                    // -6, a projectile must be past -6.3. One above the head or below the hip is
                    // left out, as it may have gone round the body rather than through it.
                    if (!known->hit && !b->spent() && p.z < body.zMin - kBeyond && p.y > body.yMin && p.y < body.yMax)
                        known->passed = true;
                }
            };
            // A weapon that never becomes ready must not hold the drill for ever.
            const float giveUp = arena.Elapsed() + 60;
            while (asked < kShotsPerRange && arena.Elapsed() < giveUp) {
                arena.Frame();
                follow();
            }
            // Only a warning: the tally goes on with the projectiles that did fly.
            if (asked < kShotsPerRange)
                log::Warning("drill shoot: {} fired {} of {} shots at range {}", entry.itemName, asked,
                             kShotsPerRange, range);
            const float flyUntil = arena.Elapsed() + kFlightWait;
            while (arena.Elapsed() < flyUntil - 1e-4f) {
                arena.Frame();
                follow();
            }
            // The callback holds references to this iteration's locals and uses the weapon and
            // target, so it must be gone before they are.
            arena.SetFixedStep(nullptr);
            Tally here;
            // A hit outranks a pass, so a projectile that touched the target and flew on counts as
            // a hit.
            for (Flight& f : flights) {
                if (f.counted) continue;
                f.counted = true;
                ++here.shots;
                if (f.hit)
                    ++here.hits;
                else if (f.passed)
                    ++here.passThroughs;
            }
            flights.clear();
            // Leftover projectiles would otherwise be found again at the next range and counted as
            // new shots there.
            for (Bullet* b : runtime.scene().FindObjectsOfType<Bullet>()) Destroy(&b->gameObject());
            fighting->DropWeapon();
            Destroy(&w->gameObject());
            Destroy(&target->gameObject());
            target = nullptr;
            arena.Frame();
            // The key is the range cut to a whole number, so ranges need different whole parts to
            // keep separate entries.
            byRange[std::to_string(static_cast<int>(range))] = here.ToJson();
            total.shots += here.shots, total.hits += here.hits, total.passThroughs += here.passThroughs;
        }
        Json j = total.ToJson();
        // Taken over all projectiles together, so a range where more of them flew weighs more than
        // in a mean of the ranges.
        j["hitFraction"] = Round(total.shots > 0 ? static_cast<float>(total.hits) / total.shots : 0.0f);
        j["byRange"] = byRange;
        weapons[entry.itemName] = j;
    }
    // The handlers refer to locals of this function, so they must not outlive it in an events
    // object that others may still share.
    events->OnHit.Remove(&arena);
    events->OnHurt.Remove(&arena);
    Destroy(catalogObject);
    out["weapons"] = weapons;
    if (!allFound) {
        error = "a catalog weapon has no template that fires";
        return false;
    }
    return true;
}

// Nothing is frozen here, since the speed the blast gives the bodies is one of the measures.
bool WeaponDrill::Blast(DrillArena& arena, Runtime& runtime, Json& out, std::string& error) {
    CharacterInformation* victim = arena.hub;
    CharacterHealth* health = victim ? victim->GetComponent<CharacterHealth>() : nullptr;
    std::shared_ptr<Template> crate = runtime.assets().Load<Template>("templates/crate.json");
    if (!health || !crate) {
        error = "the stickman lacks its health, or there is no crate template";
        return false;
    }
    const float settleUntil = arena.Elapsed() + kSettleSeconds;
    while (arena.Elapsed() < settleUntil - 1e-4f) arena.Frame();
    health->Respawn(kTargetHealth);

    // Read after settling, so the crates are placed from where the stickman really stands, not
    // from its spawn point.
    const Vec3 at = MainOf(*victim);
    const float groundY = DrillArena::kGroundTop + 0.45f;
    BombCrate* nearer =
        Instantiate(*crate, {0, groundY, at.z - kCrateDistance}, Quat::Identity())->GetComponent<BombCrate>();
    BombCrate* farther =
        Instantiate(*crate, {0, groundY, at.z - kCrateDistance - kCrateGap}, Quat::Identity())
            ->GetComponent<BombCrate>();
    const auto events = std::make_shared<WeaponEvents>();
    // Both crates report to the same events, so the count below covers either one blowing.
    for (BombCrate* c : {nearer, farther})
        if (c) c->events = events;
    // Let the crates settle on the ground (and pass their first frame) before one is set off.
    const float restUntil = arena.Elapsed() + 0.5f;
    while (arena.Elapsed() < restUntil - 1e-4f) arena.Frame();

    int blasts = 0;
    float damage = 0;
    events->OnBlow.Add(&arena, [&](BombCrate&) { ++blasts; });
    health->OnStickmanTakeDamage.Add(&arena, [&](const TakenHit& t) { damage += t.damage; });
    float topSpeed = 0;
    // Only the nearer crate is set off by the drill. A count of 2 therefore means that the farther
    // one went off as well.
    nearer->Blow(nullptr);
    const float watchUntil = arena.Elapsed() + kBlastWatchSeconds;
    while (arena.Elapsed() < watchUntil - 1e-4f) {
        arena.Frame();
        // Keeps the peak over all bodies and frames, sampled at the end of each frame; a limb
        // flung out fast can set it while the torso moves slowly.
        for (Rigidbody* b : arena.Bodies()) topSpeed = std::max(topSpeed, b->velocity().Magnitude());
    }
    events->OnBlow.Remove(&arena);
    health->OnStickmanTakeDamage.Remove(&arena);
    out["blasts"] = blasts;
    out["damage"] = Round(damage);
    out["topBodySpeed"] = Round(topSpeed);
    out["healthLeft"] = Round(health->currentHealth);
    return true;
}

}  // namespace rf
