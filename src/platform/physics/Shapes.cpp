// The three collider shapes: Bullet shapes and volumes for a given world scale.
#include <algorithm>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"

namespace rf {

namespace {
constexpr float kMinExtent = 1e-3f;  // metres; Bullet misbehaves with flat or empty shapes
float MaxOf(float a, float b) {
    return std::max(a, b);
}
}  // namespace

btCollisionShape* BoxCollider::CreateShape(Vec3 s) const {
    Vec3 half = Scale(size, s) * 0.5f;
    btVector3 h(std::max(std::fabs(half.x), kMinExtent), std::max(std::fabs(half.y), kMinExtent),
                std::max(std::fabs(half.z), kMinExtent));
    auto* box = new btBoxShape(h);
    // Keep the margin inside small boxes so their outline stays where it is drawn.
    box->setMargin(std::min(0.04f, h.minAxis() > 0 ? h[h.minAxis()] * 0.5f : 0.04f));
    return box;
}

float BoxCollider::Volume(Vec3 s) const {
    Vec3 d = Scale(size, s);
    return std::fabs(d.x * d.y * d.z);
}

btCollisionShape* SphereCollider::CreateShape(Vec3 s) const {
    float k = MaxOf(MaxOf(s.x, s.y), s.z);
    return new btSphereShape(std::max(std::fabs(radius) * k, kMinExtent));
}

float SphereCollider::Volume(Vec3 s) const {
    float r = std::fabs(radius) * MaxOf(MaxOf(s.x, s.y), s.z);
    return 4.0f / 3.0f * kPi * r * r * r;
}

namespace {
// World radius and full height of a capsule along `axis` for the object's scale.
void CapsuleSize(const CapsuleCollider& c, Vec3 s, float& r, float& h) {
    float sc[3] = {s.x, s.y, s.z};
    int axis = std::clamp(c.direction, 0, 2);
    r = std::max(std::fabs(c.radius) * MaxOf(sc[(axis + 1) % 3], sc[(axis + 2) % 3]), kMinExtent);
    h = std::max(std::fabs(c.height) * sc[axis], 2 * r);
}
}  // namespace

btCollisionShape* CapsuleCollider::CreateShape(Vec3 s) const {
    float r, h;
    CapsuleSize(*this, s, r, h);
    switch (std::clamp(direction, 0, 2)) {
        case 0:
            return new btCapsuleShapeX(r, h - 2 * r);
        case 2:
            return new btCapsuleShapeZ(r, h - 2 * r);
        default:
            return new btCapsuleShape(r, h - 2 * r);
    }
}

float CapsuleCollider::Volume(Vec3 s) const {
    float r, h;
    CapsuleSize(*this, s, r, h);
    return kPi * r * r * (h - 2 * r) + 4.0f / 3.0f * kPi * r * r * r;
}

}  // namespace rf
