// Ray casts and sphere overlaps against the world, and Physics's static entry points.
#include <algorithm>
#include <vector>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace rf {

namespace {

// Finite stand-in for an unbounded ray, in metres.
constexpr float kLongestRay = 1e5f;

ColliderState* QueryCollider(const btCollisionObject* o, int childIndex) {
    if (o->getUserIndex() == kKindStatic) return static_cast<ColliderState*>(o->getUserPointer());
    if (o->getUserIndex() != kKindBody) return nullptr;
    auto* s = static_cast<BodyState*>(o->getUserPointer());
    if (childIndex >= 0 && childIndex < static_cast<int>(s->colliders.size()))
        return s->colliders[childIndex];
    return s->colliders.size() == 1 ? s->colliders.front() : nullptr;
}

bool InMask(const btBroadphaseProxy* proxy, uint32_t mask) {
    return (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask) != 0;
}

// Bullet's own test, for a shape the exact tests below do not know.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For compound shapes Bullet reports the child in the triangle index.
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    int child = -1;
};

// Projectiles cast a hundred short rays every step, so the cast walks the broadphase itself rather than
// through Bullet's generic one: inner nodes are passed over by a plain box test against the ray's box, which
// is looser but far cheaper than the ray's slab test; the leaves take the same slab test as Bullet's walk, in
// the same order (right child first). Spheres, capsules and boxes then take exact tests in their own frame:
// Bullet's convex cast costs thousands of instructions each and reports hits centimetres outside turned
// boxes, which stopped bullets short of them.

/// The closest hit found so far along a ray.
struct ClosestHit {
    btScalar distance = 0;  // metres along the unit direction; the ray's length until something is met
    const btCollisionObject* object = nullptr;
    int child = -1;             // compound child, -1 for a single shape
    btVector3 normal{0, 0, 0};  // world, unit, facing the ray
};

// Each entry test takes a ray in the shape's frame (origin `o`, unit direction `d`) and finds where it first
// meets the surface, below `limit` metres: distance `t` and the outward normal `n`. A ray that starts inside
// does not meet the shape it leaves, as with Bullet's test; one starting on the surface and going in meets it
// at 0.

/// Sphere of radius `r` about `c`.
bool SphereEntry(const btVector3& o, const btVector3& d, const btVector3& c, btScalar r, btScalar limit,
                 btScalar& t, btVector3& n) {
    const btVector3 m = o - c;
    const btScalar b = m.dot(d);
    const btScalar outside = m.length2() - r * r;
    if (outside < 0 || b >= 0) return false;
    // The gap at the closest approach, not b² - outside, which loses the digits of a far origin.
    const btScalar gap2 = (m - d * b).length2();
    const btScalar chord2 = r * r - gap2;
    if (chord2 < 0) return false;
    // The nearer root as outside / farther root: no cancellation when the origin is close to the surface.
    const btScalar hit = outside / (-b + btSqrt(chord2));
    if (!(hit < limit)) return false;
    t = hit;
    n = (m + d * hit) / r;
    return true;
}

/// Box of half extents `h` about the origin.
bool BoxEntry(const btVector3& o, const btVector3& d, const btVector3& h, btScalar limit, btScalar& t,
              btVector3& n) {
    btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
    int face = -1;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        btScalar near = (-h[i] - o[i]) / d[i], far = (h[i] - o[i]) / d[i];
        if (near > far) std::swap(near, far);
        if (near > enter) {
            enter = near;
            face = i;
        }
        exit = std::min(exit, far);
    }
    if (face < 0 || enter < 0 || enter > exit || !(enter < limit)) return false;
    t = enter;
    n.setZero();
    n[face] = d[face] > 0 ? -1 : 1;
    return true;
}

/// Capsule about the origin along `axis`: radius `r`, the centre line from -`half` to `half`.
bool CapsuleEntry(const btVector3& o, const btVector3& d, int axis, btScalar r, btScalar half, btScalar limit,
                  btScalar& t, btVector3& n) {
    btVector3 across = o, acrossDir = d;  // the parts square to the axis
    across[axis] = 0;
    acrossDir[axis] = 0;
    const btScalar outside = across.length2() - r * r;  // against the endless cylinder
    const btScalar a = acrossDir.length2();
    btScalar along = o[axis];  // where the ray is along the axis when it reaches the cylinder's radius
    if (outside >= 0) {
        // Outside the endless cylinder, which holds the whole capsule: the ray must come in through its side.
        const btScalar b = across.dot(acrossDir);
        if (a < btScalar(1e-12) || b >= 0) return false;
        const btScalar chord2 = r * r - (across - acrossDir * (b / a)).length2();
        if (chord2 < 0) return false;
        const btScalar side = outside / (-b + btSqrt(a * chord2));
        along += d[axis] * side;
        if (along >= -half && along <= half) {
            if (!(side < limit)) return false;
            t = side;
            n = (across + acrossDir * side) / r;
            return true;
        }
    } else if (along >= -half && along <= half) {
        return false;  // inside the cylinder between the end centres
    }
    // Past an end, inside the endless cylinder or about to be: only that end's sphere can be met first.
    btVector3 end(0, 0, 0);
    end[axis] = along > 0 ? half : -half;
    return SphereEntry(o, d, end, r, limit, t, n);
}

/// The exact test for a sphere, capsule or box at `pose`, with the world normal; false for a miss. `known`
/// is false for any other shape.
bool ShapeEntry(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                const btVector3& dir, btScalar limit, btScalar& t, btVector3& normal, bool& known) {
    known = true;
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            // The margin is the radius: the surface is exactly the sphere.
            return SphereEntry(from, dir, pose.getOrigin(),
                               static_cast<const btSphereShape&>(shape).getRadius(), limit, t, normal);
        case BOX_SHAPE_PROXYTYPE: {
            // Bullet's box is the sharp box of the half extents with the margin, which is drawn inside it.
            const btMatrix3x3& basis = pose.getBasis();
            const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            btVector3 n;
            if (!BoxEntry(pose.invXform(from), dir * basis, half, limit, t, n)) return false;
            normal = basis * n;
            return true;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const btMatrix3x3& basis = pose.getBasis();
            btVector3 n;
            if (!CapsuleEntry(pose.invXform(from), dir * basis, capsule.getUpAxis(), capsule.getRadius(),
                              capsule.getHalfHeight(), limit, t, n))
                return false;
            normal = basis * n;
            return true;
        }
        default:
            known = false;
            return false;
    }
}

/// Every leaf of the tree whose box the ray crosses before `reach`, in the order Bullet's own walk meets
/// them. `reach` may shrink as leaves are met: a leaf whose box starts farther than the closest hit so far
/// cannot hold a closer one.
template <class Leaf>
void WalkRay(const btDbvt& tree, const btVector3& from, const btVector3& lo, const btVector3& hi,
             const btVector3& inverse, const unsigned signs[3], const btScalar& reach,
             std::vector<const btDbvtNode*>& stack, Leaf&& leaf) {
    // Children are tested before they are stacked, so the many a short ray passes by never go on the stack.
    // The test runs for every node a ray comes near: all three axes in one comparison where SSE is there.
#if defined(__SSE__)
    const __m128 lo4 = _mm_loadu_ps(&lo.x()), hi4 = _mm_loadu_ps(&hi.x());
    auto touches = [&](const btDbvtNode* node) {
        const __m128 apart = _mm_or_ps(_mm_cmpgt_ps(_mm_loadu_ps(&node->volume.Mins().x()), hi4),
                                       _mm_cmplt_ps(_mm_loadu_ps(&node->volume.Maxs().x()), lo4));
        return (_mm_movemask_ps(apart) & 7) == 0;  // the fourth lane is padding
    };
#else
    auto touches = [&](const btDbvtNode* node) {
        const btVector3& mins = node->volume.Mins();
        const btVector3& maxs = node->volume.Maxs();
        return !(mins.x() > hi.x() || mins.y() > hi.y() || mins.z() > hi.z() || maxs.x() < lo.x() ||
                 maxs.y() < lo.y() || maxs.z() < lo.z());
    };
#endif
    if (!tree.m_root || !touches(tree.m_root)) return;
    // The walk never holds more nodes than the tree has, so the stack is sized once and indexed freely.
    const size_t most = 2 * static_cast<size_t>(tree.m_leaves) + 2;
    if (stack.size() < most) stack.resize(most);
    const btDbvtNode** top = stack.data();
    *top++ = tree.m_root;
    while (top != stack.data()) {
        const btDbvtNode* node = *--top;
        if (node->isinternal()) {
            if (touches(node->childs[0])) *top++ = node->childs[0];
            if (touches(node->childs[1])) *top++ = node->childs[1];
            continue;
        }
        const btVector3 bounds[2] = {node->volume.Mins(), node->volume.Maxs()};
        btScalar tmin = 1;
        if (btRayAabb2(from, inverse, signs, bounds, tmin, 0, reach)) leaf(node);
    }
}

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject* q, uint32_t m) : query(q), mask(m) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return InMask(proxy, mask); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0) return 0;
        bool first = w0->getCollisionObject() != query;
        const btCollisionObject* o = first ? w0->getCollisionObject() : w1->getCollisionObject();
        if (ColliderState* c = QueryCollider(o, first ? index0 : index1)) found.push_back(c);
        return 0;
    }
    const btCollisionObject* query;
    uint32_t mask;
    std::vector<ColliderState*> found;
};

}  // namespace

/// Tries one shape of `object` at `pose` against the closest hit so far.
static void TryShape(const btCollisionObject& object, const btCollisionShape& shape, const btTransform& pose,
                     int child, const btVector3& from, const btVector3& dir, btScalar length,
                     ClosestHit& best) {
    btScalar t;
    btVector3 normal;
    bool known;
    if (ShapeEntry(shape, pose, from, dir, best.distance, t, normal, known)) {
        best = {t, &object, child, normal};
        return;
    }
    if (known) return;
    const btVector3 to = from + dir * length;
    RayCallback cb(from, to);
    cb.m_closestHitFraction = best.distance / length;
    btTransform fromPose = btTransform::getIdentity(), toPose = btTransform::getIdentity();
    fromPose.setOrigin(from);
    toPose.setOrigin(to);
    btCollisionWorld::rayTestSingle(fromPose, toPose, const_cast<btCollisionObject*>(&object), &shape, pose,
                                    cb);
    if (cb.hasHit())
        best = {cb.m_closestHitFraction * length, &object, child >= 0 ? child : cb.child,
                cb.m_hitNormalWorld};
}

/// The closest hit along the ray from `from` (unit `dir`, `length` metres) on objects in `mask` but `ignore`.
static ClosestHit CastRay(PhysicsWorldImpl& w, const btVector3& from, const btVector3& dir, btScalar length,
                          uint32_t mask, const btCollisionObject* ignore) {
    btVector3 inverse;
    unsigned signs[3];
    for (int i = 0; i < 3; ++i) {
        inverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
        signs[i] = inverse[i] < 0;
    }
    const btVector3 to = from + dir * length;
    // The ray's box, a little larger so that rounding never drops a node the slab test would keep.
    const btScalar slack = 1e-3f + 1e-5f * length;
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    lo -= btVector3(slack, slack, slack);
    hi += btVector3(slack, slack, slack);
    ClosestHit best;
    best.distance = length;
    auto leaf = [&](const btDbvtNode* node) {
        if (best.distance == 0) return;  // nothing can come closer
        auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
        if (!InMask(proxy, mask) || proxy->m_clientObject == ignore) return;
        const auto& o = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const btCollisionShape& shape = *o.getCollisionShape();
        if (shape.getShapeType() != COMPOUND_SHAPE_PROXYTYPE) {
            TryShape(o, shape, o.getWorldTransform(), -1, from, dir, length, best);
            return;
        }
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
            TryShape(o, *compound.getChildShape(i), o.getWorldTransform() * compound.getChildTransform(i), i,
                     from, dir, length, best);
    };
    static thread_local std::vector<const btDbvtNode*> stack;
    for (const btDbvt& tree : w.broadphase.m_sets)
        WalkRay(tree, from, lo, hi, inverse, signs, best.distance, stack, leaf);
    return best;
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask, const Rigidbody* ignore) {
    hit = RaycastHit{};
    Vec3 dir = direction.Normalized();
    if (IsZero(dir) || !(maxDistance > 0)) return false;
    if (p->NeedsSync()) p->Sync();
    p->RefreshGroups();
    const float length = std::min(maxDistance, kLongestRay);
    const btVector3 from = ToBt(origin), unit = ToBt(dir);
    // A body's colliders are all in its one Bullet object, so passing over that object passes over them.
    const BodyState* skip = ignore && ignore->world == this ? ignore->state : nullptr;
    const ClosestHit best =
        CastRay(*p, from, unit, length, layerMask, skip && skip->inWorld ? skip->body.get() : nullptr);
    if (!best.object) return false;
    ColliderState* c = QueryCollider(best.object, best.child);
    if (!c) return false;
    hit.point = FromBt(from + unit * best.distance);
    hit.normal = FromBt(best.normal).Normalized();
    hit.distance = best.distance;
    hit.collider = c->comp;
    hit.rigidbody = c->body ? c->body->comp : nullptr;
    return true;
}

void PhysicsWorld::OverlapSphere(Vec3 centre, float radius, uint32_t layerMask, std::vector<Collider*>& out) {
    out.clear();
    if (!(radius >= 0)) return;
    if (p->NeedsSync()) p->Sync();
    p->RefreshGroups();
    btSphereShape sphere(radius);
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    OverlapCallback cb(&query, layerMask);
    p->world.contactTest(&query, cb);
    std::sort(cb.found.begin(), cb.found.end(),
              [](const ColliderState* a, const ColliderState* b) { return a->id < b->id; });
    cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
    for (ColliderState* c : cb.found) out.push_back(c->comp);
}

Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
    return Raycast(origin, direction, hit, maxDistance, layerMask, nullptr);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      const Rigidbody* ignore) {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) {
        hit = RaycastHit{};
        return false;
    }
    return w->Raycast(origin, direction, hit, maxDistance, layerMask, ignore);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask);
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 centre, float radius, uint32_t layerMask) {
    std::vector<Collider*> out;
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->OverlapSphere(centre, radius, layerMask, out);
    return out;
}

}  // namespace rf
