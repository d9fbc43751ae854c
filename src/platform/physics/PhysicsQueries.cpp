// Ray casts and sphere overlaps against the world, and Physics's static entry points.
#include <algorithm>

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

long gRayCount = 0;
bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                           const Rigidbody* ignore) {
    hit = RaycastHit{};
    ++gRayCount;
    Vec3 dir = direction.Normalized();
    if (IsZero(dir) || !(maxDistance > 0)) return false;
    if (p->NeedsSync()) p->Sync();
    p->RefreshLayers();
    float length = std::min(maxDistance, kLongestRay);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    // A body's colliders are all in its one Bullet object, so passing over that object passes over them.
    const BodyState* skip = ignore && ignore->world == this ? ignore->state : nullptr;
    RayCallback cb(from, to, layerMask, skip && skip->inWorld ? skip->body.get() : nullptr);
    p->world.rayTest(from, to, cb);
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
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) {
        hit = RaycastHit{};
        return false;
    }
    return w->Raycast(origin, direction, hit, maxDistance, layerMask);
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
