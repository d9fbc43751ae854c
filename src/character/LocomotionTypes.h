#pragma once
namespace rf {

/// Registers the locomotion components (standing, balance, step, rotation, movement) and their data
/// fields, so stickman templates can carry them. Needs the physics types and the hub registered first.
void RegisterLocomotionTypes();

}  // namespace rf
