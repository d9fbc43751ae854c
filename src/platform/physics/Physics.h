#pragma once
// Scene queries against the current physics world. Queries ignore the collision matrix and take their
// own layer mask (bit i for layer i).
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/Math.h"

namespace rf {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vec3 point{};
    Vec3 normal{};  ///< unit, facing the ray
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  ///< null for static scenery
    Transform* transform() const;
};

class Physics {
  public:
    static constexpr uint32_t kAllLayers = 0xffffffffu;
    /// Every layer but 2 ("Ignore Raycast").
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// Closest hit along the ray within maxDistance; a collider the ray starts inside is not hit.
    /// A zero direction or no world hits nothing.
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        uint32_t layerMask = kDefaultRaycastLayers);
    static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                        uint32_t layerMask = kDefaultRaycastLayers);
    /// The same, passing over every collider of `ignore` (a projectile's ray past its own body).
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                        const Rigidbody* ignore);
    /// Every enabled collider touching or inside the sphere, each once, in a stable order.
    static std::vector<Collider*> OverlapSphere(Vec3 centre, float radius, uint32_t layerMask = kAllLayers);
};

}  // namespace rf
