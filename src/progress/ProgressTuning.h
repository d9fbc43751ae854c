#pragma once
// Every number set in code that shapes the economy: what a finished level pays and how weapons grow and
// cost with their upgrade level, with its unit and what it does. Prices and stats of each weapon and outfit
// are catalog data and live there.
// The values are plain globals read directly; the list of them is ProgressTuning.def.
#include "engine/Tuning.h"

namespace rf::tune::progress {

#define RF_TUNE(id, type, value, min, max, unit, meaning) inline type id = value;
#include "progress/ProgressTuning.def"
#undef RF_TUNE

/// Enters this folder's values into the registry (again is harmless).
inline void Register(TuningRegistry& registry) {
#define RF_TUNE(id, type, value, min, max, unit, meaning) \
    registry.Add("progress", #id, &id, value, min, max, unit, meaning);
#include "progress/ProgressTuning.def"
#undef RF_TUNE
}

}  // namespace rf::tune::progress
