#pragma once
// Walking and jumping: Move pushes every body sideways (the main mover harder) and, on the ground, drives
// the whole body towards a top speed; Jump resets vertical speed and gives every body the same kick up, off
// a wall when one was touched.
#include <vector>

#include "character/CharacterTuning.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace rf {

class CharacterFighting;
class CharacterInformation;
class CharacterRotation;
class CharacterStanding;
class Rigidbody;

class CharacterMovement : public Component {
  public:
    /// Body that gets the extra sideways push.
    Ref<Rigidbody> rigsToMove;
    /// Every body under the stickman's root, gathered before the first frame.
    std::vector<Ref<Rigidbody>> rigidbodies;
    /// Bodies pushed down by Sit.
    std::vector<Ref<Rigidbody>> rigsToDown;
    /// Sideways acceleration factor (per frame time) on every body.
    float forceMultiplier = 0;
    /// Jump velocity change, world units per second.
    float jumpForceMultiplier = 0;
    /// Half of it is the extra-gravity factor right after a jump.
    float jumpTime = 0.5f;
    Ref<CharacterStanding> standing;
    Ref<CharacterInformation> info;
    /// The sibling facing component, found before the first frame.
    Ref<CharacterRotation> rotation;

    /// A wall normal with a squared length below this is no wall.
    static constexpr float kZeroSqr = 9.9999994e-11f;

    /// Walks towards +z for direction >= 0 and towards -z (facing right) below 0; only the sign counts.
    void Move(float direction);
    /// A ground, air or wall jump; the caller has already decided that it is allowed.
    void Jump(bool force, bool forceWallJump);
    /// Pushes rigsToDown down.
    void Sit();

    void Start() override;

    /// Mass-weighted velocity of the whole stickman.
    Vec3 BodyVelocity() const;

  private:
    Ref<CharacterFighting> fighting;
};

}  // namespace rf
