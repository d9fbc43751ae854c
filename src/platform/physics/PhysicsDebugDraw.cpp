// Debug view data: collider outlines, joint anchors and the last step's contacts as world-space segments.
#include "engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace rf {

namespace {

// Segments of every kind end up in one flat list, so colour is what tells a viewer a sleeping body
// from a moving one, or a joint from a contact.
constexpr Color kDynamicColour{0.2f, 1, 0.2f};
constexpr Color kSleepingColour{0.2f, 0.5f, 1};
constexpr Color kKinematicColour{1, 0.6f, 0.1f};
constexpr Color kStaticColour{0.7f, 0.7f, 0.7f};
constexpr Color kJointColour{1, 0.2f, 1};
constexpr Color kContactColour{1, 0.1f, 0.1f};
constexpr int kCircleSegments = 16;

// Works in the shape's frame and applies `t` to each point. The circle lies square to `axis`, in
// the plane of the next two axes in cyclic order: axis 1 gives u = 2 and v = 0. The loop visits 17
// points for 16 segments, since the first only seeds `prev` and the last closes the ring.
void Circle(std::vector<DebugLine>& out, const btTransform& t, btVector3 centre, int axis, float r, Color c) {
    int u = (axis + 1) % 3, v = (axis + 2) % 3;
    btVector3 prev;
    for (int i = 0; i <= kCircleSegments; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / kCircleSegments;
        btVector3 p = centre;
        p[u] += r * std::cos(a);
        p[v] += r * std::sin(a);
        p = t * p;
        if (i > 0) out.push_back({FromBt(prev), FromBt(p), c});
        prev = p;
    }
}

// Handles single shapes only: any other type, a compound included, adds nothing, so a compound has
// to be passed in child by child.
void Shape(std::vector<DebugLine>& out, const btCollisionShape* s, const btTransform& t, Color c) {
    switch (s->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            btVector3 h = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
            for (int i = 0; i < 8; ++i)
                for (int axis = 0; axis < 3; ++axis) {
                    if (i & (1 << axis)) continue;  // each edge once, from its lower corner
                    // Bit k of `i` picks the sign on axis k. Corner 0 starts three edges and
                    // corner 7 none, which makes 12 in all.
                    btVector3 a((i & 1) ? h.x() : -h.x(), (i & 2) ? h.y() : -h.y(), (i & 4) ? h.z() : -h.z());
                    btVector3 b = a;
                    b[axis] = h[axis];
                    out.push_back({FromBt(t * a), FromBt(t * b), c});
                }
            break;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            float r = static_cast<const btSphereShape*>(s)->getRadius();
            for (int axis = 0; axis < 3; ++axis) Circle(out, t, btVector3(0, 0, 0), axis, r, c);
            break;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto* cap = static_cast<const btCapsuleShape*>(s);
            int up = cap->getUpAxis();
            // Bullet's half height stops at the centre of the end sphere, so the capsule's full
            // length is 2 * (half + r).
            float r = cap->getRadius(), half = cap->getHalfHeight();
            btVector3 top(0, 0, 0), bottom(0, 0, 0);
            top[up] = half;
            bottom[up] = -half;
            Circle(out, t, top, up, r, c);
            Circle(out, t, bottom, up, r, c);
            for (int k = 0; k < 2; ++k) {
                int side = (up + 1 + k) % 3;
                for (float sign : {-1.0f, 1.0f}) {
                    btVector3 off(0, 0, 0);
                    off[side] = sign * r;
                    out.push_back({FromBt(t * (top + off)), FromBt(t * (bottom + off)), c});
                }
                // Whole circles stand in for the end arcs, so their inner halves show inside the
                // capsule.
                Circle(out, t, top, side, r, c);
                Circle(out, t, bottom, side, r, c);
            }
            break;
        }
        default:
            break;
    }
}

void Cross(std::vector<DebugLine>& out, Vec3 p, float size, Color c) {
    out.push_back({p - Vec3{size, 0, 0}, p + Vec3{size, 0, 0}, c});
    out.push_back({p - Vec3{0, size, 0}, p + Vec3{0, size, 0}, c});
    out.push_back({p - Vec3{0, 0, size}, p + Vec3{0, 0, size}, c});
}

}  // namespace

// Appends to `out` without clearing it, so a caller that reuses the list must empty it first.
void PhysicsWorld::DebugLines(std::vector<DebugLine>& out) const {
    for (auto& b : p->bodies) {
        const btRigidBody& rb = *b->body;
        // Kinematic is tested first, so such a body keeps its colour even when Bullet has put it
        // to sleep.
        Color c = b->kinematic ? kKinematicColour : rb.isActive() ? kDynamicColour : kSleepingColour;
        for (int i = 0; i < ShapeCount(*b); ++i)
            Shape(out, ShapeAt(*b, i), rb.getCenterOfMassTransform() * ShapePose(*b, i), c);
    }
    for (auto& s : p->colliders)
        if (s->staticObject) Shape(out, s->shape.get(), s->staticObject->getWorldTransform(), kStaticColour);
    for (auto& j : p->joints) {
        // DestroyJoint clears `a` and `b` along with the constraint, so this test also guards the
        // dereferences of `a` below.
        if (!j->constraint) continue;
        Vec3 a = FromBt(j->a->body->getCenterOfMassTransform() * j->pivotA);
        // With no second body, BuildJoint stores `pivotB` as a world point, so no pose is applied.
        Vec3 b = j->b ? FromBt(j->b->body->getCenterOfMassTransform() * j->pivotB) : FromBt(j->pivotB);
        Cross(out, a, 0.05f, kJointColour);
        out.push_back({FromBt(j->a->body->getCenterOfMassTransform().getOrigin()), a, kJointColour});
        // This line ends at the second body's own anchor, so a gap between its end and the cross
        // shows how far the joint has been pulled apart.
        if (j->b)
            out.push_back({FromBt(j->b->body->getCenterOfMassTransform().getOrigin()), b, kJointColour});
    }
    for (const ContactPair& pair : p->contacts)
        for (const ContactPoint& cp : pair.points) {
            Cross(out, cp.point, 0.03f, kContactColour);
            out.push_back({cp.point, cp.point + cp.normal * 0.3f, kContactColour});
        }
}

}  // namespace rf
