/*
 * Adds the components that keep a stickman upright and moving to the same registry, pairing type
 * names and keys with C++ members. The keys hold what differs between templates: references to
 * bodies and joints, force multipliers, curves and step timing. Limits shared by all stickmen are
 * constants in CharacterTuning.h, so the final behaviour comes from both places.
 */
#include "character/LocomotionTypes.h"

#include "character/CharacterBalance.h"
#include "character/CharacterInformation.h"
#include "character/CharacterMovement.h"
#include "character/CharacterRotation.h"
#include "character/CharacterStanding.h"
#include "character/CharacterStep.h"
#include "engine/Registry.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/Rigidbody.h"

namespace rf {

void RegisterLocomotionTypes() {
    auto& r = Registry::Get();
    r.Register<CharacterStanding>("CharacterStanding")
        .Field("rigToLift", &CharacterStanding::rigToLift)
        .Field("standForceCurve", &CharacterStanding::standForceCurve)
        .Field("standForceMultiplier", &CharacterStanding::standForceMultiplier)
        .Field("gravityForceMultiplayer", &CharacterStanding::gravityForceMultiplayer)
        .Field("duckRig", &CharacterStanding::duckRig)
        .Field("useGravity", &CharacterStanding::useGravity)
        .Field("leftKneeForce", &CharacterStanding::leftKneeForce)
        .Field("rightKneeForce", &CharacterStanding::rightKneeForce)
        .Field("info", &CharacterStanding::info);
    // balanceForce is multiplied by kBalanceForceScale, 10000, so small changes weigh heavily. By
    // that constant's unit, a balanceForce of 0.5, a lean of 0.1 and a 0.02 s step give 10 m/s².
    r.Register<CharacterBalance>("CharacterBalance")
        .Field("info", &CharacterBalance::info)
        .Field("leftKnee", &CharacterBalance::leftKnee)
        .Field("rightKnee", &CharacterBalance::rightKnee)
        .Field("leftLeg", &CharacterBalance::leftLeg)
        .Field("rightLeg", &CharacterBalance::rightLeg)
        .Field("balanceForce", &CharacterBalance::balanceForce);
    // The knee joint springs are not keys: the tuning constants set 40 with damper 5 while
    // running, and 4 with damper 0 while standing still.
    r.Register<CharacterStep>("CharacterStep")
        .Field("leftLeg", &CharacterStep::leftLeg)
        .Field("rightLeg", &CharacterStep::rightLeg)
        .Field("leftElbow", &CharacterStep::leftElbow)
        .Field("leftHand", &CharacterStep::leftHand)
        .Field("rightElbow", &CharacterStep::rightElbow)
        .Field("rightHand", &CharacterStep::rightHand)
        .Field("leftKnee", &CharacterStep::leftKnee)
        .Field("rightKnee", &CharacterStep::rightKnee)
        .Field("torque", &CharacterStep::torque)
        .Field("force", &CharacterStep::force)
        .Field("info", &CharacterStep::info)
        .Field("hip", &CharacterStep::hip)
        .Field("legAngle", &CharacterStep::legAngle)
        .Field("switchTime", &CharacterStep::switchTime);
    r.Register<CharacterRotation>("CharacterRotation")
        .Field("lookingRight", &CharacterRotation::lookingRight)
        .Field("rotationForce", &CharacterRotation::rotationForce)
        .Field("hip", &CharacterRotation::hip)
        .Field("headSlot", &CharacterRotation::headSlot);
    // The walk drive's top speed, gain and cap are constants, not keys. From rest, 7 m/s short
    // times 6 would be 42 m/s², which the cap cuts to 30; at 5 m/s the drive is 2 times 6, or 12.
    r.Register<CharacterMovement>("CharacterMovement")
        .Field("rigsToMove", &CharacterMovement::rigsToMove)
        .Field("rigsToDown", &CharacterMovement::rigsToDown)
        .Field("forceMultiplier", &CharacterMovement::forceMultiplier)
        .Field("jumpForceMultiplier", &CharacterMovement::jumpForceMultiplier)
        .Field("jumpTime", &CharacterMovement::jumpTime)
        .Field("standing", &CharacterMovement::standing)
        .Field("info", &CharacterMovement::info);
}

}  // namespace rf
