#pragma once
// How a force or torque call changes a body's velocity at the next physics step.
namespace rf {

enum class ForceMode {
    Force,           ///< continuous force in newtons (torque in N·m): Δv = F·h/m
    Impulse,         ///< change of momentum in N·s: Δv = J/m
    VelocityChange,  ///< Δv directly, mass ignored
    Acceleration,    ///< m/s², mass ignored: Δv = a·h
};

/// Per-axis freezes of a body, in world axes; combine with |.
enum RigidbodyConstraints : int {
    kConstraintsNone = 0,
    kFreezePositionX = 1 << 1,
    kFreezePositionY = 1 << 2,
    kFreezePositionZ = 1 << 3,
    kFreezeRotationX = 1 << 4,
    kFreezeRotationY = 1 << 5,
    kFreezeRotationZ = 1 << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

}  // namespace rf
