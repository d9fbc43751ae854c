#include "drills/PunchDrill.h"

#include <cmath>
#include <memory>
#include <string>

#include "character/AimHelper.h"
#include "character/CharacterFighting.h"
#include "character/CharacterHealth.h"
#include "character/CharacterInformation.h"
#include "character/CharacterPunch.h"
#include "character/CharacterRotation.h"
#include "drills/DrillArena.h"
#include "engine/Runtime.h"
#include "platform/physics/Rigidbody.h"

namespace rf {

namespace {

constexpr int kTargetLayer = 10;       // the drill's stickman is on its template's layer, 9
constexpr float kTargetHealth = 1e6f;  // never dies during the drill
constexpr float kSettleSeconds = 2;

double Round(float v) {
    return std::nearbyint(static_cast<double>(v) * 1000.0) / 1000.0;
}

void SetLayerDeep(Transform& t, int layer) {
    t.gameObject().SetLayer(layer);
    for (Transform* k : t.children()) SetLayerDeep(*k, layer);
}

bool AnyPunching(const CharacterFighting& f) {
    for (const Ref<CharacterPunch>& p : {f.leftHandPunch, f.rightHandPunch, f.leftKneePunch})
        if (p && p->isSetPunch()) return true;
    return false;
}

Vec3 MainOf(const CharacterInformation& c) {
    return c.mainRig ? c.mainRig->position() : c.transform().position();
}

}  // namespace

bool PunchDrill::Run(DrillArena& arena, Runtime& runtime, nlohmann::json& out, std::string& error) {
    CharacterInformation* puncher = arena.hub;
    CharacterFighting* fighting = puncher ? puncher->GetComponent<CharacterFighting>() : nullptr;
    AimHelper* aim = puncher ? puncher->GetComponentInChildren<AimHelper>(true) : nullptr;
    CharacterRotation* rotation = puncher ? puncher->GetComponent<CharacterRotation>() : nullptr;
    std::shared_ptr<Template> t = runtime.assets().Load<Template>("templates/stickman.json");
    if (!fighting || !aim || !rotation || !t) {
        error = "the stickman lacks its fighting, aim or facing, or the template is missing";
        return false;
    }

    // The target stands to the puncher's right (towards -z), where the stick's right would face it.
    const Vec3 feet = puncher->transform().position();
    GameObject* o = Instantiate(*t, {0, feet.y, feet.z - kRange}, Quat::Identity());
    SetLayerDeep(o->transform, kTargetLayer);
    CharacterInformation* target = o->GetComponent<CharacterInformation>();
    CharacterHealth* health = o->GetComponent<CharacterHealth>();
    if (!target || !health) {
        error = "the target stickman lacks a hub or health";
        return false;
    }
    health->Respawn(kTargetHealth);
    rotation->lookingRight = true;
    const float settleUntil = arena.Elapsed() + kSettleSeconds;
    while (arena.Elapsed() < settleUntil - 1e-4f) arena.Frame();
    out["bodyHeight"] = Round(arena.HeadTop());
    // A punching bag: held still with its colliders on, so every punch meets it at the same range (a free
    // stickman is thrown far by the first hit) while hits and damage count as on any stickman.
    target->Freeze(true);

    int punches = 0, landed = 0, hits = 0;
    float damage = 0;
    bool punching = false, thisLanded = false;
    health->OnStickmanTakeDamage.Add(&arena, [&](const TakenHit& t) {
        if (t.attacker != puncher) return;
        ++hits;
        damage += t.damage;
        if (punching) thisLanded = true;
    });
    // Held attack: every physics step, aim at the target's main body and attack.
    arena.SetFixedStep([&] {
        if (!puncher->isAlive) return;
        rotation->lookingRight = MainOf(*target).z < MainOf(*puncher).z;
        aim->TargetAim(MainOf(*target));
        fighting->Attack();
        const bool now = AnyPunching(*fighting);
        if (now && !punching) {
            ++punches;
            thisLanded = false;
        }
        if (!now && punching && thisLanded) ++landed;
        punching = now;
    });
    const float end = arena.Elapsed() + kHoldSeconds;
    while (arena.Elapsed() < end - 1e-4f) arena.Frame();
    if (punching && thisLanded) ++landed;
    arena.SetFixedStep(nullptr);
    health->OnStickmanTakeDamage.Remove(&arena);

    out["punches"] = punches;
    out["landed"] = landed;
    out["hits"] = hits;
    out["damage"] = Round(damage);
    out["landedFraction"] = Round(punches > 0 ? static_cast<float>(landed) / punches : 0.0f);
    return true;
}

}  // namespace rf
