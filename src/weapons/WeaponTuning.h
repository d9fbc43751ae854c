#pragma once
// Every number set in code that shapes how weapons, projectiles, blasts and hazards play, with its unit.
// Per-weapon values (damage, cooldown, recoil, ammunition) are catalog data; per-template values (speed,
// bounces, radius, force) are template data.
// The values are plain globals read directly; the list of them is WeaponTuning.def.
#include "engine/Tuning.h"
#include "engine/Math.h"

namespace rf::tune::weapons {

#define RF_TUNE(id, type, value, min, max, unit, meaning) inline type id = value;
#include "weapons/WeaponTuning.def"
#undef RF_TUNE

/// Enters this folder's values into the registry (again is harmless).
inline void Register(TuningRegistry& registry) {
#define RF_TUNE(id, type, value, min, max, unit, meaning) \
    registry.Add("weapons", #id, &id, value, min, max, unit, meaning);
#include "weapons/WeaponTuning.def"
#undef RF_TUNE
}

}  // namespace rf::tune::weapons
