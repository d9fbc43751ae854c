#pragma once
// Whoever holds weapons and is credited with what their shots do: the stickman's hub implements it. The
// weapons need only these few things from their holder, so they never depend on the character code.
#include "engine/Component.h"

namespace rf {

class Rigidbody;

class Combatant : public Component {
  public:
    /// The body that stands for the combatant's position; shots fly on its physics layer.
    virtual Rigidbody* MainBody() const = 0;
    /// The body a held weapon's recoil pushes.
    virtual Rigidbody* HoldingBody() const = 0;
    /// Local z of the aim point relative to its pivot: 0 or more aims towards +z.
    virtual float AimSide() const = 0;
    /// Lets go of the held weapon (nothing when unarmed).
    virtual void DropHeldWeapon() = 0;
};

}  // namespace rf
