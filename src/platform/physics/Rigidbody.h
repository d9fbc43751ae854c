#pragma once
// A simulated body. Its colliders are the enabled colliders on its object and on children that have no
// body of their own; together they form one compound shape. Forces accumulate and act at the next step.
#include <cstdint>

#include "engine/Collision.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "platform/physics/ForceMode.h"

namespace rf {

class PhysicsWorld;
struct BodyState;

class Rigidbody : public Component {
  public:
    Rigidbody() = default;
    ~Rigidbody() override;

    /// kg; values <= 0 are kept at a small positive mass with a warning.
    float mass() const { return massKg; }
    void SetMass(float kg);
    /// Linear damping per second: v *= max(0, 1 - drag·h) each step.
    float drag() const { return linearDrag; }
    void SetDrag(float d) { linearDrag = d; }
    float angularDrag() const { return rotationalDrag; }
    void SetAngularDrag(float d) { rotationalDrag = d; }
    /// rad/s; |ω| is clamped to it every step.
    float maxAngularVelocity() const { return maxOmega; }
    void SetMaxAngularVelocity(float radPerSecond) { maxOmega = radPerSecond; }
    /// 0..1: share of the speed into a surface kept when bouncing off it; read when the body enters the
    /// world. Two bodies bounce by the product of theirs; scenery counts as 1.
    float bounciness() const { return bounce; }
    void SetBounciness(float b) { bounce = b; }
    bool useGravity() const { return gravityOn; }
    void SetUseGravity(bool on);
    /// A kinematic body is moved only through its transform, ignores forces and pushes dynamic bodies.
    /// Switching keeps the pose; back to dynamic it starts at rest.
    bool isKinematic() const { return kinematic; }
    void SetIsKinematic(bool on);
    /// Whether the body takes part in collisions. One that does not (a fast projectile that finds what it
    /// meets by its own swept queries) still moves by its velocity, gravity and drag, but makes no contacts,
    /// is met by no ray or overlap, and costs the collision pipeline nothing.
    bool detectCollisions() const { return collides; }
    void SetDetectCollisions(bool on);
    /// RigidbodyConstraints bits.
    int constraints() const { return freezeFlags; }
    void SetConstraints(int flags);
    /// Holds the body's centre of mass at its x (the side-view plane is x = 0) through the solver, on top
    /// of the freezes: no velocity along x, so nothing has to move it back by hand.
    bool heldOnPlane() const { return planeHeld; }
    void SetHeldOnPlane(bool on);

    /// m/s of the centre of mass; right after a force call this still reads the old value.
    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    /// rad/s, world axes.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 w);
    /// Velocity of the body at a world point (linear plus ω × r).
    Vec3 GetPointVelocity(Vec3 worldPoint) const;
    /// World position of the centre of mass (the object's position when it has no collider).
    Vec3 worldCenterOfMass() const;
    Vec3 position() const { return transform().position(); }
    /// The object's position as the last step wrote it, which is where the transform has it, to rounding,
    /// unless it was moved by hand since (then it is the transform's). For readers that only look, such
    /// as the camera: it spares rebuilding the transform chain.
    Vec3 steppedPosition() const;
    Quat rotation() const { return transform().rotation(); }

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vec3 localTorque, ForceMode mode = ForceMode::Force);
    /// The force plus the torque (point − centre of mass) × force, in the same mode.
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    /// Impulse from a blast at `centre`: full `force` at the centre, falling linearly to nothing at
    /// `radius` (radius 0: full force anywhere), aimed from a centre lowered by `upwardsModifier`, applied at
    /// the body's point nearest the centre so it also turns the body.
    void AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Impulse);

    /// True when its transform (or one above it) was edited since the simulation last wrote the pose:
    /// the next step puts the body where the transform is.
    bool MovedByHand() const;
    /// The centre of mass where the transform puts it now; differs from worldCenterOfMass only after a
    /// move by hand, until the next step.
    Vec3 centerOfMassByTransform() const;
    bool IsSleeping() const;
    void WakeUp();
    /// True while the body is in a physics world (component enabled on a shown object, world present).
    bool IsSimulated() const { return state != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    friend void RegisterPhysicsTypes();

    float massKg = 1;
    float linearDrag = 0;
    float rotationalDrag = 0.05f;
    float maxOmega = 7;
    float bounce = 0;
    bool gravityOn = true;
    bool kinematic = false;
    bool collides = true;
    int freezeFlags = kConstraintsNone;
    bool planeHeld = false;

    BodyState* state = nullptr;  // owned by the world while simulated
    PhysicsWorld* world = nullptr;
};

}  // namespace rf
