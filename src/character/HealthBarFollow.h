#pragma once
// Keeps the floating health bar above the head: the ragdoll's root does not move with its bodies, so the
// bar follows a body part instead, upright and on the play plane.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace rf {

class HealthBarFollow : public Component {
  public:
    Ref<Transform> target;
    /// World offset from the target.
    Vec3 offset{0, 0.6f, 0};

    void LateUpdate() override;
};

}  // namespace rf
