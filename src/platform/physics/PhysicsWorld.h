#pragma once
// The rigid-body world over Bullet: one per Runtime, reached by components through Current().
//
//   rf::Runtime runtime;
//   rf::PhysicsWorld world;
//   runtime.SetPhysics(&world);
//
// Each Step(h): transforms edited by game code move their bodies, constant forces and queued forces act,
// gravity, drag and the angular-velocity clamp are applied, Bullet steps once by h, poses go back into the
// transforms, and contact enter/stay callbacks run on the main thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/DebugLine.h"
#include "engine/Math.h"
#include "engine/Systems.h"
#include "platform/physics/Physics.h"

namespace rf {

struct PhysicsWorldImpl;

class PhysicsWorld : public IPhysicsSystem {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The world of the running game (the last one constructed and not yet destroyed), or null.
    static PhysicsWorld* Current();

    void Step(float h) override;

    /// Hash of every simulated body's pose and velocities, in registration order; equal runs give equal
    /// hashes.
    uint64_t StateHash() const;
    /// Collider shapes as world-space segments, joint anchors, and the last step's contact points and
    /// normals.
    void DebugLines(std::vector<DebugLine>& out) const;

    int BodyCount() const;
    int StaticColliderCount() const;
    int JointCount() const;
    /// Contact pairs touching after the last step.
    int ContactPairCount() const;
    int StepCount() const;
    /// Times a body was put where its transform had been moved to (game code editing a simulated pose).
    long PlacedByHandCount() const;

    /// Closest hit of the ray; `ignore`, when set, is a body whose colliders the ray passes through.
    bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                 const Rigidbody* ignore = nullptr);
    void OverlapSphere(Vec3 centre, float radius, uint32_t layerMask, std::vector<Collider*>& out);

    PhysicsWorldImpl& impl() { return *p; }

  private:
    std::unique_ptr<PhysicsWorldImpl> p;
    PhysicsWorld* previous = nullptr;
};

}  // namespace rf
