#pragma once
// Something projectiles, blasts and hazards can hurt. A stickman's body part implements it; the weapons
// reach it through this base so they do not depend on the character code.
#include "engine/Component.h"
#include "engine/Math.h"

namespace rf {

class Combatant;

class DamageReceiver : public Component {
  public:
    /// attacker is null for map hazards. A force longer than 1 pushes the receiver as an impulse.
    virtual void TakeDamage(float damage, Combatant* attacker, Vec3 force) = 0;
};

}  // namespace rf
