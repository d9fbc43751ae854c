#pragma once
#include "platform/physics/Collider.h"

namespace rf {

class SphereCollider : public Collider {
  public:
    /// Local units, scaled by the largest component of the object's world scale.
    float radius = 0.5f;

    btCollisionShape* CreateShape(Vec3 scale) const override;
    float Volume(Vec3 scale) const override;
};

}  // namespace rf
