#pragma once
namespace rf {

/// Registers the weapon and hit-feedback component types and their data fields.
void RegisterWeaponTypes();

}  // namespace rf
