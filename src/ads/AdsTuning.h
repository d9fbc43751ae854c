#pragma once
// Every number set in code that shapes how often adverts are asked for, with its unit and what it does.
// The values are plain globals read directly; the list of them is AdsTuning.def.
#include "engine/Tuning.h"

namespace rf::tune::ads {

#define RF_TUNE(id, type, value, min, max, unit, meaning) inline type id = value;
#include "ads/AdsTuning.def"
#undef RF_TUNE

/// Enters this folder's values into the registry (again is harmless).
inline void Register(TuningRegistry& registry) {
#define RF_TUNE(id, type, value, min, max, unit, meaning) \
    registry.Add("ads", #id, &id, value, min, max, unit, meaning);
#include "ads/AdsTuning.def"
#undef RF_TUNE
}

}  // namespace rf::tune::ads
