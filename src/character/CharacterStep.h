#pragma once
// The run cycle without clips: while running near the ground the thighs are swung against each other by
// torque, the swing reverses once they are spread far enough, and the arms are pushed forward. Standing
// idle on the ground it holds a stance instead: feet apart, one arm ahead of the torso and one behind.
#include <vector>

#include "character/CharacterTuning.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "platform/physics/CharacterJoint.h"

namespace rf {

class CharacterFighting;
class CharacterInformation;
class Rigidbody;

class CharacterStep : public Component {
  public:
    /// Thighs, swung by torque.
    Ref<Rigidbody> leftLeg, rightLeg;
    /// Arm bodies pushed forward while running.
    Ref<Rigidbody> leftElbow, leftHand, rightElbow, rightHand;
    /// Knee joints, stiffened while running.
    Ref<CharacterJoint> leftKnee, rightKnee;
    /// Leg swing factor (angular acceleration per frame time).
    float torque = 0;
    /// Arm push factor (acceleration per frame time).
    float force = 0;
    Ref<CharacterInformation> info;
    /// Swing axis (its right) and arm direction (its forward).
    Ref<Transform> hip;
    /// Degrees of leg spread that allow a swing reversal.
    float legAngle = 70;
    /// Seconds between swing reversals at least.
    float switchTime = 0.3f;
    /// Seconds since the last reversal.
    float counter = 0;
    /// Current swing direction, +1 or -1.
    float side = 1;
    bool running = false;
    /// Seconds on (or right by) the ground without a break; 0 in the air.
    float groundedFor = 0;

    /// Running on: the knees get the stiff spring.
    void PlayRunAnimation();
    /// Running off: the knees get the soft spring.
    void StopRunAnimation();

    void Start() override;
    void Update() override;

    /// True while the stance is held: alive, up, settled on the ground, not running, punching or armed.
    bool HoldsStance(const CharacterInformation& hub) const;
    /// Whether the stance ranges are on the joints now.
    bool InStance() const { return inStance; }

  private:
    /// One limb joint of the stance: its own twist range and spring, and the range it gets in the stance.
    struct StanceJoint {
        Ref<CharacterJoint> joint;
        float low = 0, high = 0;
        SoftJointLimitSpring spring;
        /// The stance range ahead of the parent and behind it; `ahead` picks one.
        float aheadLow = 0, aheadHigh = 0, behindLow = 0, behindHigh = 0;
        float stanceSpring = 0;
        bool ahead = false;
        /// A thigh: ahead or behind follows the run swing's side, so a run starts with the feet the way
        /// the swing wants them instead of first swapping them over.
        bool followsSwing = false;
        bool leftSide = false;
    };
    Ref<CharacterFighting> fighting;
    std::vector<StanceJoint> stanceJoints;
    bool inStance = false;

    void SetKneeSprings(float spring, float damper);
    /// Adds the joint of `limb`: in the stance its twist stays at least `degrees` ahead of the parent (or
    /// behind it), up to the joint's own edge on that side. False when the limb has no joint.
    bool AddStanceJoint(Rigidbody* limb, float degrees, bool ahead, float spring);
    void AddStanceLeg(Rigidbody* thigh, bool leftSide);
    void SetStance(bool on);
};

}  // namespace rf
