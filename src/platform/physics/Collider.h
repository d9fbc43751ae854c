#pragma once
// Base of the collider shapes. A collider belongs to the nearest body on its object or above; without one it
// is static scenery. Disabling it (or hiding its object) takes it out of contacts and queries.
#include <cstdint>

#include "engine/Collision.h"
#include "engine/Component.h"
#include "engine/Math.h"

class btCollisionShape;

namespace rf {

class PhysicsWorld;
class Rigidbody;
struct ColliderState;

class Collider : public Component {
  public:
    ~Collider() override;

    /// Offset of the shape's centre in the object's local space.
    Vec3 center{};
    /// Accepted from data; trigger volumes are not simulated yet and collide like solid shapes.
    bool isTrigger = false;

    /// The body this collider is part of, or null for static scenery (or while not in a world).
    Rigidbody* attachedRigidbody() const;
    /// World point of the shape nearest to `p` (p itself when inside); the object's position when not in a
    /// world.
    Vec3 ClosestPoint(Vec3 p) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// A new Bullet shape for the given world scale of the object, centred at the origin. Used by the world.
    virtual btCollisionShape* CreateShape(Vec3 scale) const = 0;
    /// Volume for the given scale, in m³; the world shares mass between colliders by volume.
    virtual float Volume(Vec3 scale) const = 0;

  private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    ColliderState* state = nullptr;  // owned by the world while registered
    PhysicsWorld* world = nullptr;
};

}  // namespace rf
