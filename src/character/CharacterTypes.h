#pragma once
namespace rf {

/// Registers the stickman component types and their data fields, so stickman templates load from JSON.
/// Needs the physics, render and UI types registered first.
void RegisterCharacterTypes();

}  // namespace rf
