#pragma once
// Every number set in code that shapes the economy: what a finished level pays and how weapons grow and
// cost with their upgrade level, with its unit and what it does. Prices and stats of each weapon and outfit
// are catalog data and live there.
// The values are plain globals read directly; the list of them is ProgressTuning.def.
#include "engine/Tuning.h"

namespace rf::tune::progress {

#define RF_TUNING_FOLDER "progress"
#define RF_TUNING_LIST "progress/ProgressTuning.def"
#include "engine/TuningTable.inc"

}  // namespace rf::tune::progress
