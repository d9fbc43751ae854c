#pragma once
#include "platform/physics/Collider.h"

namespace rf {

class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    /// Full height including both caps; never shorter than 2·radius.
    float height = 2;
    /// Axis of the capsule in local space: 0 x, 1 y, 2 z.
    int direction = 1;

    btCollisionShape* CreateShape(Vec3 scale) const override;
    float Volume(Vec3 scale) const override;
};

}  // namespace rf
