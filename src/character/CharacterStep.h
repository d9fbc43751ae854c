#pragma once
// The run cycle without clips: while running near the ground the thighs are swung against each other by
// torque, the swing reverses once they are spread far enough, and the arms are pushed forward.
#include "character/CharacterTuning.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace rf {

class CharacterInformation;
class CharacterJoint;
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

    /// Legs swing only this long after the last ground contact.
    static constexpr float kSwingGroundTime = tuning::character::kSwingGroundTime;
    /// The swing reverses only this close to the ground.
    static constexpr float kSwitchGroundTime = tuning::character::kSwitchGroundTime;
    static constexpr float kRunKneeSpring = tuning::character::kRunKneeSpring;
    static constexpr float kRunKneeDamper = tuning::character::kRunKneeDamper;
    static constexpr float kIdleKneeSpring = tuning::character::kIdleKneeSpring;
    static constexpr float kIdleKneeDamper = tuning::character::kIdleKneeDamper;

    /// Running on: the knees get the stiff spring.
    void PlayRunAnimation();
    /// Running off: the knees get the soft spring.
    void StopRunAnimation();

    void Update() override;

  private:
    void SetKneeSprings(float spring, float damper);
};

}  // namespace rf
