#pragma once
#include "platform/physics/Collider.h"

namespace rf {

class BoxCollider : public Collider {
  public:
    /// Full edge lengths in local units (scaled by the object's world scale).
    Vec3 size{1, 1, 1};

    btCollisionShape* CreateShape(Vec3 scale) const override;
    float Volume(Vec3 scale) const override;
};

}  // namespace rf
