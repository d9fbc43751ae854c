#pragma once
// Every number set in code that shapes how weapons, projectiles, blasts and hazards play, with its unit.
// Per-weapon values (damage, cooldown, recoil, ammunition) are catalog data; per-template values (speed,
// bounces, radius, force) are template data.
// The values are plain globals read directly; the list of them is WeaponTuning.def.
#include "engine/Tuning.h"
#include "engine/Math.h"

namespace rf::tune::weapons {

#define RF_TUNING_FOLDER "weapons"
#define RF_TUNING_LIST "weapons/WeaponTuning.def"
#include "engine/TuningTable.inc"

}  // namespace rf::tune::weapons
