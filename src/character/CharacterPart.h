#pragma once
// A hittable body part: the single entry through which punches, projectiles and hazards hurt a stickman.
// It marks the head for headshots, applies a hit's push to its own body, and reacts to deadly map borders
// and to free weapons it touches.
#include <vector>

#include "character/CharacterTuning.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "weapons/DamageReceiver.h"

namespace rf {

class CharacterFighting;
class CharacterHealth;
class CharacterInformation;
class Rigidbody;

class CharacterPart : public DamageReceiver {
  public:
    /// Found among the ancestors before the first frame.
    Ref<CharacterFighting> fighting;
    /// The part's own body, found before the first frame.
    Ref<Rigidbody> rig;
    Ref<CharacterHealth> health;
    /// Hits on this part are headshots.
    bool isHead = false;

    // Template data that no behaviour reads.
    float maxHp = 0;
    float multiplier = 1;
    float physicsMultiplier = 1;
    float weakness = 1;
    bool isGun = false;
    float gunHp = 1;
    float currentGunHp = 1;
    std::vector<Ref<CharacterPart>> parts;
    Vec3 lastVelocity{};

    /// Passes the hit on to the health, marked as a headshot on the head. A push longer than 1 moves this
    /// part as an impulse, even when the health rules drop the hit. TakeDamage(damage, attacker's hub or
    /// null, force) is the short form.
    void TakeHit(const Hit& hit) override;

    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnCollisionEnter(const Collision& c) override;
};

}  // namespace rf
