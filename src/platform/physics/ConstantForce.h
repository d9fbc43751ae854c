#pragma once
// While enabled, pushes the Rigidbody on its object every step with continuous forces and torques.
#include "engine/Component.h"
#include "engine/Math.h"

namespace rf {

class PhysicsWorld;

class ConstantForce : public Component {
  public:
    ~ConstantForce() override;

    Vec3 force{};          ///< N, world axes
    Vec3 relativeForce{};  ///< N, the body's local axes
    Vec3 torque{};         ///< N·m, world axes
    Vec3 relativeTorque{};

    /// Called by the world before each step.
    void Apply();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend struct PhysicsWorldImpl;
    PhysicsWorld* world = nullptr;
};

}  // namespace rf
