#pragma once
// One hit as its source deals it: how much, whose, with what, where and how hard it pushes. Punches,
// projectiles, blasts and hazards build one and hand it to the receiver, which passes it on whole, so the
// health sees the same hit the attacker dealt and nothing rides on the side.
#include "engine/Math.h"

namespace rf {

class Combatant;

struct Hit {
    float damage = 0;
    /// The attacking stickman's hub, or null for hazards and deadly borders. Valid for the call only.
    Combatant* attacker = nullptr;
    /// Id of the weapon whose shot or blast this is; -1 for punches, hazards and crates.
    int weaponId = -1;
    /// Landed on a head. Set by the receiving part, which knows what it is.
    bool head = false;
    /// Where it landed, in world space.
    Vec3 point{};
    /// Pushes the receiving body as an impulse when longer than 1.
    Vec3 push{};
};

}  // namespace rf
