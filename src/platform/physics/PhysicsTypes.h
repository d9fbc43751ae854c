#pragma once
// Registers the physics component types and their data fields with the engine Registry (once).
//
// Template data, for example:
//   {"type": "Rigidbody", "mass": 2, "angularDrag": 0.5, "constraints": 112}
//   {"type": "CapsuleCollider", "radius": 0.1, "height": 0.6, "direction": 1, "center": [0, 0.3, 0]}
//   {"type": "CharacterJoint", "connectedBody": "Hip", "anchor": [0, 0, 0], "axis": [1, 0, 0],
//    "lowTwistLimit": -5, "highTwistLimit": 100, "twistLimitSpring": {"spring": 4, "damper": 0}}
namespace rf {

void RegisterPhysicsTypes();

}  // namespace rf
