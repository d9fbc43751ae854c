// Ray casts and sphere overlaps against the world, and Physics's static entry points.
#include <algorithm>
#include <vector>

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

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, uint32_t m, const btCollisionObject* skip)
        : ClosestRayResultCallback(from, to), mask(m), ignore(skip) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return InMask(proxy, mask) && proxy->m_clientObject != ignore;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For compound shapes Bullet reports the child in the triangle index.
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    uint32_t mask;
    const btCollisionObject* ignore;
    int child = -1;
};

// Projectiles cast a hundred short rays every step, so the cast walks the broadphase itself rather than
// through Bullet's generic one: inner nodes are passed over by a plain box test against the ray's box, which
// is looser but far cheaper than the ray's slab test; the leaves take the same slab test as Bullet's walk and
// come in the same order (right child first), so the same leaves reach the same exact tests. Spheres and
// capsules the ray clearly passes by are left out before their exact test, which could only miss them.

// How far past a sphere or capsule a ray must pass to be left out without its exact test, in metres.
constexpr btScalar kClearMiss = 0.01f;

btScalar SegmentPointDistance2(const btVector3& a, const btVector3& b, const btVector3& p) {
    const btVector3 ab = b - a;
    const btScalar len2 = ab.length2();
    btScalar t = len2 > 0 ? (p - a).dot(ab) / len2 : 0;
    t = std::clamp(t, btScalar(0), btScalar(1));
    return (a + ab * t - p).length2();
}

btScalar SegmentSegmentDistance2(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2) {
    const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    btScalar s = 0, t = 0;
    if (a <= SIMD_EPSILON && e <= SIMD_EPSILON) return r.length2();
    if (a <= SIMD_EPSILON) {
        t = std::clamp(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (e <= SIMD_EPSILON) {
            s = std::clamp(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = d1.dot(d2), denom = a * e - b * b;
            s = denom > 0 ? std::clamp((b * f - c * e) / denom, btScalar(0), btScalar(1)) : 0;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).length2();
}

/// True when the segment clearly passes by the object's sphere or capsule; false when it may meet it, or
/// for any other shape.
bool ClearlyMisses(const btCollisionObject& o, const btVector3& from, const btVector3& to) {
    const btCollisionShape* shape = o.getCollisionShape();
    const btTransform& pose = o.getWorldTransform();
    switch (shape->getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            const btScalar reach = static_cast<const btSphereShape*>(shape)->getRadius() + kClearMiss;
            return SegmentPointDistance2(from, to, pose.getOrigin()) > reach * reach;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* capsule = static_cast<const btCapsuleShape*>(shape);
            const btScalar reach = capsule->getRadius() + kClearMiss;
            btVector3 half(0, 0, 0);
            half[capsule->getUpAxis()] = capsule->getHalfHeight();
            return SegmentSegmentDistance2(from, to, pose(-half), pose(half)) > reach * reach;
        }
        default:
            return false;
    }
}

/// Every leaf of the tree whose box the ray crosses, in the order Bullet's own walk meets them.
template <class Leaf>
void WalkRay(const btDbvt& tree, const btVector3& from, const btVector3& lo, const btVector3& hi,
             const btVector3& inverse, const unsigned signs[3], btScalar lambdaMax,
             std::vector<const btDbvtNode*>& stack, Leaf&& leaf) {
    if (!tree.m_root) return;
    // The walk never holds more nodes than the tree has, so the stack is sized once and indexed freely.
    const size_t most = 2 * static_cast<size_t>(tree.m_leaves) + 2;
    if (stack.size() < most) stack.resize(most);
    const btDbvtNode** top = stack.data();
    *top++ = tree.m_root;
    while (top != stack.data()) {
        const btDbvtNode* node = *--top;
        const btVector3& mins = node->volume.Mins();
        const btVector3& maxs = node->volume.Maxs();
        if (node->isinternal()) {
            if (mins.x() > hi.x() || mins.y() > hi.y() || mins.z() > hi.z() || maxs.x() < lo.x() ||
                maxs.y() < lo.y() || maxs.z() < lo.z())
                continue;
            *top++ = node->childs[0];
            *top++ = node->childs[1];
            continue;
        }
        const btVector3 bounds[2] = {mins, maxs};
        btScalar tmin = 1;
        if (btRayAabb2(from, inverse, signs, bounds, tmin, 0, lambdaMax)) leaf(node);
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

/// Bullet's closest-hit ray cast, with the walk above.
static void CastRay(PhysicsWorldImpl& w, const btVector3& from, const btVector3& to,
                    btCollisionWorld::RayResultCallback& cb) {
    btVector3 dir = to - from;
    dir.normalize();
    btVector3 inverse;
    unsigned signs[3];
    for (int i = 0; i < 3; ++i) {
        inverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
        signs[i] = inverse[i] < 0;
    }
    const btScalar lambdaMax = dir.dot(to - from);
    // The ray's box, a little larger so that rounding never drops a node the slab test would keep.
    const btScalar slack = 1e-3f + 1e-5f * lambdaMax;
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    lo -= btVector3(slack, slack, slack);
    hi += btVector3(slack, slack, slack);
    btTransform fromPose = btTransform::getIdentity(), toPose = btTransform::getIdentity();
    fromPose.setOrigin(from);
    toPose.setOrigin(to);
    auto leaf = [&](const btDbvtNode* node) {
        if (cb.m_closestHitFraction == 0) return;
        auto* proxy = static_cast<btBroadphaseProxy*>(node->data);
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!cb.needsCollision(o->getBroadphaseHandle()) || ClearlyMisses(*o, from, to)) return;
        btCollisionWorld::rayTestSingle(fromPose, toPose, o, o->getCollisionShape(), o->getWorldTransform(), cb);
    };
    static thread_local std::vector<const btDbvtNode*> stack;
    for (const btDbvt& tree : w.broadphase.m_sets) WalkRay(tree, from, lo, hi, inverse, signs, lambdaMax, stack, leaf);
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                           const Rigidbody* ignore) {
    hit = RaycastHit{};
    Vec3 dir = direction.Normalized();
    if (IsZero(dir) || !(maxDistance > 0)) return false;
    if (p->NeedsSync()) p->Sync();
    p->RefreshLayers();
    float length = std::min(maxDistance, kLongestRay);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    // A body's colliders are all in its one Bullet object, so passing over that object passes over them.
    const BodyState* skip = ignore && ignore->world == this ? ignore->state : nullptr;
    RayCallback cb(from, to, layerMask, skip && skip->inWorld ? skip->body.get() : nullptr);
    CastRay(*p, from, to, cb);
    if (!cb.hasHit()) return false;
    ColliderState* c = QueryCollider(cb.m_collisionObject, cb.child);
    if (!c) return false;
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld).Normalized();
    hit.distance = cb.m_closestHitFraction * length;
    hit.collider = c->comp;
    hit.rigidbody = c->body ? c->body->comp : nullptr;
    return true;
}

void PhysicsWorld::OverlapSphere(Vec3 centre, float radius, uint32_t layerMask, std::vector<Collider*>& out) {
    out.clear();
    if (!(radius >= 0)) return;
    if (p->NeedsSync()) p->Sync();
    p->RefreshLayers();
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
