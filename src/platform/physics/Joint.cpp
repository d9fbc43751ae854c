/*
 * Ties a joint's lifetime in the physics world to its component being enabled, and reports where
 * its two anchors are. Changes are only flagged here; the world does the rebuilding.
 */
#include "platform/physics/Joint.h"

#include "engine/GameObject.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace rf {

Joint::~Joint() {
    if (world && state) world->impl().RemoveJoint(this);
}

void Joint::OnEnable() {
    world = PhysicsWorld::Current();
    if (world) world->impl().AddJoint(this);
}

void Joint::OnDisable() {
    if (world) world->impl().RemoveJoint(this);
    world = nullptr;
}

void Joint::OnDestroy() {
    if (world) world->impl().RemoveJoint(this);
    world = nullptr;
}

void Joint::Rebuild() {
    // The first flag marks this joint, the second tells the world that something needs rebuilding.
    // Without state there is nothing to mark.
    if (state) state->dirty = true;
    if (state && world) world->impl().structureDirty = true;
}

Vec3 Joint::WorldAnchor() const {
    if (!state || !state->constraint) return transform().TransformPoint(anchor);
    return FromBt(state->a->body->getCenterOfMassTransform() * state->pivotA);
}

Vec3 Joint::WorldConnectedAnchor() const {
    // The same point as WorldAnchor gives, so an unbuilt joint shows no gap.
    if (!state || !state->constraint) return transform().TransformPoint(anchor);
    // Without a second body, pivotB is already in world space and needs no transform.
    return state->b ? FromBt(state->b->body->getCenterOfMassTransform() * state->pivotB)
                    : FromBt(state->pivotB);
}

}  // namespace rf
