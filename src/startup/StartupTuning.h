#pragma once
// How long the start-up waits for the network, and how it retries. The game never waits on a server for
// more than a few seconds: it goes on offline and keeps trying quietly in the background.
// The values are plain globals read directly; the list of them is StartupTuning.def.
#include "engine/Tuning.h"

namespace rf::tune::startup {

#define RF_TUNE(id, type, value, min, max, unit, meaning) inline type id = value;
#include "startup/StartupTuning.def"
#undef RF_TUNE

/// Enters this folder's values into the registry (again is harmless).
inline void Register(TuningRegistry& registry) {
#define RF_TUNE(id, type, value, min, max, unit, meaning) \
    registry.Add("startup", #id, &id, value, min, max, unit, meaning);
#include "startup/StartupTuning.def"
#undef RF_TUNE
}

}  // namespace rf::tune::startup
