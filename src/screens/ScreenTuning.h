#pragma once
// Numbers that shape the screens between matches, each with its unit.
// The values are plain globals read directly; the list of them is ScreenTuning.def.
#include "engine/Tuning.h"

namespace rf::tune::screens {

#define RF_TUNE(id, type, value, min, max, unit, meaning) inline type id = value;
#include "screens/ScreenTuning.def"
#undef RF_TUNE

/// Enters this folder's values into the registry (again is harmless).
inline void Register(TuningRegistry& registry) {
#define RF_TUNE(id, type, value, min, max, unit, meaning) \
    registry.Add("screens", #id, &id, value, min, max, unit, meaning);
#include "screens/ScreenTuning.def"
#undef RF_TUNE
}

}  // namespace rf::tune::screens
