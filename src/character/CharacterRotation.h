#pragma once
// Faces the stickman: turns the hip about the vertical until a point ten units to the facing side lies on
// its local z axis, and mirrors the head sprite.
#include "character/CharacterTuning.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace rf {

class Rigidbody;

class CharacterRotation : public Component {
  public:
    /// The point the hip turns to line up with; recomputed every frame.
    Vec3 targetPosition{};
    /// Facing world -z (screen right); set by Move.
    bool lookingRight = false;
    /// Angular acceleration per unit of sideways offset of the target, before the frame time.
    float rotationForce = 0;
    Ref<Rigidbody> hip;
    /// Holder of the head sprite, mirrored to the facing.
    Ref<Transform> headSlot;

    void Update() override;
};

}  // namespace rf
