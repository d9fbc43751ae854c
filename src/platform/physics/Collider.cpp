/*
 * Registers a collider with the current physics world while it is enabled and answers questions
 * about its body and surface. The world fills in the state behind those answers, so they first let
 * it sync pending changes.
 */
#include "platform/physics/Collider.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "engine/GameObject.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace rf {

Collider::~Collider() {
    if (world && state) world->impl().RemoveCollider(this);
}

void Collider::OnEnable() {
    world = PhysicsWorld::Current();
    if (world) world->impl().AddCollider(this);
}

void Collider::OnDisable() {
    if (world) world->impl().RemoveCollider(this);
    // Once cleared, a later OnDestroy or destructor does not remove the collider again.
    world = nullptr;
}

void Collider::OnDestroy() {
    if (world) world->impl().RemoveCollider(this);
    world = nullptr;
}

Rigidbody* Collider::attachedRigidbody() const {
    if (!state || !world) return nullptr;
    if (world->impl().NeedsSync()) world->impl().Sync();
    // A registered collider without a body is static scenery.
    return state->body ? state->body->comp : nullptr;
}

Vec3 Collider::ClosestPoint(Vec3 p) const {
    if (!state || !world) return transform().position();
    if (world->impl().NeedsSync()) world->impl().Sync();
    btTransform t;
    if (state->staticObject) {
        t = state->staticObject->getWorldTransform();
    } else if (state->body && state->childIndex >= 0) {
        // The shape is one child of the body's shape, so its own pose is applied within the body's
        // centre-of-mass transform.
        t = state->body->body->getCenterOfMassTransform() * ShapePose(*state->body, state->childIndex);
    } else {
        return transform().position();
    }
    btGjkEpaSolver2::sResults r;
    // The point is tested as a sphere of radius 0 against the shape, which must be convex for the
    // cast to hold. A distance of 0 or less means p touches or is inside; otherwise witness 0 is
    // the nearest point on the shape.
    float d = btGjkEpaSolver2::SignedDistance(ToBt(p), 0,
                                              static_cast<const btConvexShape*>(state->shape.get()), t, r);
    return d <= 0 ? p : FromBt(r.witnesses[0]);
}

}  // namespace rf
