#pragma once
// Every number set in code that shapes how the player's controls and the computer opponents play, with
// its unit and what it does. The controllers name these values; change them in the list.
// The values are plain globals read directly; the list of them is ControlTuning.def.
#include "engine/Tuning.h"

namespace rf::tune::control {

#define RF_TUNING_FOLDER "control"
#define RF_TUNING_LIST "control/ControlTuning.def"
#include "engine/TuningTable.inc"

}  // namespace rf::tune::control
