#pragma once
// How long the start-up waits for the network, and how it retries. The game never waits on a server for
// more than a few seconds: it goes on offline and keeps trying quietly in the background.
// The values are plain globals read directly; the list of them is StartupTuning.def.
#include "engine/Tuning.h"

namespace rf::tune::startup {

#define RF_TUNING_FOLDER "startup"
#define RF_TUNING_LIST "startup/StartupTuning.def"
#include "engine/TuningTable.inc"

}  // namespace rf::tune::startup
