/*
 * Sets six motions together, then requests a rebuild so a joint already built takes them up.
 */
#include "platform/physics/ConfigurableJoint.h"

namespace rf {

void ConfigurableJoint::SetMotions(JointMotion linear, JointMotion angular) {
    xMotion = yMotion = zMotion = linear;
    angularXMotion = angularYMotion = angularZMotion = angular;
    Rebuild();
}

}  // namespace rf
