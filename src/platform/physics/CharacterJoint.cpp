/*
 * Changes a limb joint's twist spring and measures its twist while it runs.
 */
#include "platform/physics/CharacterJoint.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include "platform/physics/PhysicsWorldImpl.h"

namespace rf {

void CharacterJoint::SetTwistLimitSpring(float spring, float damper) {
    // Read by the world before every step.
    twistLimitSpring.spring = spring;
    // No Rebuild is needed, so the existing constraint stays in place.
    twistLimitSpring.damper = damper;
}

float CharacterJoint::TwistAngle() const {
    JointState* s = jointState();
    if (!s || !s->constraint) return 0;
    auto* d = static_cast<btGeneric6DofSpring2Constraint*>(s->constraint.get());
    // Refreshes the constraint's angles from the bodies' present poses; without it getAngle would
    // return those of an earlier calculation. Angle 0 is the twist, in radians.
    d->calculateTransforms();
    return d->getAngle(0) * kRad2Deg;
}

}  // namespace rf
