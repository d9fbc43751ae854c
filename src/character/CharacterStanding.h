#pragma once
// Holds the stickman up: while a foot touches ground the torso is lifted by a force that grows as the head
// sinks, and while airborne every body gets an extra pull down that grows with the time in the air.
#include <vector>

#include "character/CharacterTuning.h"
#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Object.h"

namespace rf {

class CharacterInformation;
class ConstantForce;
class Rigidbody;

class CharacterStanding : public Component {
  public:
    /// Body lifted by the stand force, normally the torso.
    Ref<Rigidbody> rigToLift;
    /// Lift acceleration factor by head-to-ground distance (world units).
    Curve standForceCurve;
    float standForceMultiplier = 1;
    float gravityForceMultiplayer = 1;
    /// Seconds airborne since last grounded; the extra-gravity factor. 0 while grounded.
    float gravity = 0;
    /// Kept for data; nothing reads it.
    Ref<Rigidbody> duckRig;
    /// Every body under the stickman's root, gathered before the first frame.
    std::vector<Ref<Rigidbody>> rigs;
    /// When false the extra gravity stays 0.
    bool useGravity = true;
    /// Push the knees with their fixed force while the stickman is on (or just off) the ground.
    Ref<ConstantForce> leftKneeForce, rightKneeForce;
    Ref<CharacterInformation> info;

    /// Bodies whose parent carries this tag get no extra gravity.
    static constexpr const char* kIgnoreTag = "IgnoreRigidbody";

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace rf
