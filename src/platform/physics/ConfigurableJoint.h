#pragma once
// A joint with each of the six motions locked, limited or free. Linear motions locked and angular motions
// free make a ball joint (the hand holding a weapon); free linear motions with a spring pull the body back.
#include "platform/physics/Joint.h"

namespace rf {

enum class JointMotion { Locked = 0, Limited = 1, Free = 2 };

class ConfigurableJoint : public Joint {
  public:
    /// Second axis of the joint frame, local; the third is axis × secondaryAxis.
    Vec3 secondaryAxis{0, 1, 0};
    JointMotion xMotion = JointMotion::Free;
    JointMotion yMotion = JointMotion::Free;
    JointMotion zMotion = JointMotion::Free;
    JointMotion angularXMotion = JointMotion::Free;
    JointMotion angularYMotion = JointMotion::Free;
    JointMotion angularZMotion = JointMotion::Free;
    /// Metres from the anchor for Limited linear motions.
    float linearLimit = 0;
    /// Degrees for Limited angular motions: x has its own range, y and z are symmetric.
    float lowAngularXLimit = 0, highAngularXLimit = 0;
    float angularYLimit = 0, angularZLimit = 0;
    /// Spring pulling free or limited linear motions back to the anchor (N/m, N·s/m); 0 for none.
    float positionSpring = 0, positionDamper = 0;

    /// Sets all three linear and all three angular motions at once, before or after the joint is built.
    void SetMotions(JointMotion linear, JointMotion angular);
};

}  // namespace rf
