#pragma once
// Something projectiles, blasts and hazards can hurt. A stickman's body part implements it; the weapons
// reach it through this base so they do not depend on the character code.
#include "engine/Component.h"
#include "engine/Math.h"
#include "weapons/Hit.h"

namespace rf {

class Combatant;

class DamageReceiver : public Component {
  public:
    virtual void TakeHit(const Hit& hit) = 0;

    /// A hit of no weapon at the receiver's own position. attacker is null for map hazards. A force longer
    /// than 1 pushes the receiver as an impulse.
    void TakeDamage(float damage, Combatant* attacker, Vec3 force) {
        TakeHit({damage, attacker, -1, false, transform().position(), force});
    }
};

}  // namespace rf
