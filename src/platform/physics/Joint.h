#pragma once
// Base of the joints. A joint sits on an object with a Rigidbody and ties it to `connectedBody` (or to a
// fixed point in the world when that is empty). It is built when both bodies are in the world and leaves
// it when its component is disabled or either body goes.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

class btTypedConstraint;

namespace rf {

class PhysicsWorld;
class Rigidbody;
struct JointState;

class Joint : public Component {
  public:
    ~Joint() override;

    Ref<Rigidbody> connectedBody;
    /// Joint point in this object's local space.
    Vec3 anchor{};
    /// Primary axis in this object's local space (the twist axis of a character joint).
    Vec3 axis{1, 0, 0};
    /// When true the connected anchor is where `anchor` lies on the connected body when the joint is built.
    bool autoConfigureConnectedAnchor = true;
    /// Joint point in the connected body's local space (world space without a connected body).
    Vec3 connectedAnchor{};
    /// Whether the two joined bodies still collide with each other.
    bool enableCollision = false;
    /// After each step, when the anchors drift further apart than this, this joint's body is moved back.
    bool enableProjection = false;
    float projectionDistance = 0.1f;

    /// World positions of the two anchors (equal while the joint holds); the object's position when not
    /// built.
    Vec3 WorldAnchor() const;
    Vec3 WorldConnectedAnchor() const;
    bool IsBuilt() const { return state != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    /// Marks the Bullet constraint for a rebuild at the next step (limits or motions changed).
    void Rebuild();
    JointState* jointState() const { return state; }

  private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    JointState* state = nullptr;
    PhysicsWorld* world = nullptr;
};

}  // namespace rf
