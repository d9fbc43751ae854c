/*
 * Registers with the current physics world while enabled, and on each Apply passes its non-zero
 * forces and torques to the Rigidbody beside it.
 */
#include "platform/physics/ConstantForce.h"

#include "engine/GameObject.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace rf {

ConstantForce::~ConstantForce() {
    if (world) world->impl().RemoveConstantForce(this);
}

void ConstantForce::OnEnable() {
    world = PhysicsWorld::Current();
    if (world) world->impl().AddConstantForce(this);
}

void ConstantForce::OnDisable() {
    if (world) world->impl().RemoveConstantForce(this);
    // Forgetting the world makes the later OnDestroy and destructor do nothing, so removal happens
    // once.
    world = nullptr;
}

void ConstantForce::OnDestroy() {
    if (world) world->impl().RemoveConstantForce(this);
    world = nullptr;
}

void ConstantForce::Apply() {
    // Looked up on each call, so no pointer to a removed body is kept.
    Rigidbody* rb = GetComponent<Rigidbody>();
    if (!rb || !rb->IsSimulated()) return;
    if (!IsZero(force)) rb->AddForce(force);
    if (!IsZero(relativeForce)) rb->AddRelativeForce(relativeForce);
    if (!IsZero(torque)) rb->AddTorque(torque);
    if (!IsZero(relativeTorque)) rb->AddRelativeTorque(relativeTorque);
}

}  // namespace rf
