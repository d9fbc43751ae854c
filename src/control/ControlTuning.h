#pragma once
// Every number set in code that shapes how the player's controls and the computer opponents play, with
// its unit and what it does. The controllers name these values; change them in the list.
// The values are plain globals read directly; the list of them is ControlTuning.def.
#include "engine/Tuning.h"

namespace rf::tune::control {

#define RF_TUNE(id, type, value, min, max, unit, meaning) inline type id = value;
#include "control/ControlTuning.def"
#undef RF_TUNE

/// Enters this folder's values into the registry (again is harmless).
inline void Register(TuningRegistry& registry) {
#define RF_TUNE(id, type, value, min, max, unit, meaning) \
    registry.Add("control", #id, &id, value, min, max, unit, meaning);
#include "control/ControlTuning.def"
#undef RF_TUNE
}

}  // namespace rf::tune::control
