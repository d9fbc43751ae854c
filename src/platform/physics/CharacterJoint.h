#pragma once
// A ball joint for limbs: twist about `axis` within [lowTwistLimit, highTwistLimit], swing about
// `swingAxis` and the third axis within ±swing1Limit and ±swing2Limit. A twist spring pulls back only
// beyond the twist range; spring 0 makes the range a hard limit.
#include "platform/physics/Joint.h"

namespace rf {

struct SoftJointLimitSpring {
    float spring = 0;  ///< N·m per radian beyond the limit
    float damper = 0;  ///< N·m·s per radian
};

class CharacterJoint : public Joint {
  public:
    /// Local axis of swing1; swing2 is about axis × swingAxis.
    Vec3 swingAxis{0, 1, 0};
    /// Degrees.
    float lowTwistLimit = -20, highTwistLimit = 70;
    float swing1Limit = 40, swing2Limit = 40;
    SoftJointLimitSpring twistLimitSpring;

    /// Changes the twist spring while the joint runs; acts from the next step.
    void SetTwistLimitSpring(float spring, float damper);
    void SetTwistLimitSpring(SoftJointLimitSpring s) { SetTwistLimitSpring(s.spring, s.damper); }
    /// Current twist angle in degrees (0 when not built).
    float TwistAngle() const;
};

}  // namespace rf
