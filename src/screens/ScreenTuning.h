#pragma once
// Numbers that shape the screens between matches, each with its unit.
// The values are plain globals read directly; the list of them is ScreenTuning.def.
#include "engine/Tuning.h"

namespace rf::tune::screens {

#define RF_TUNING_FOLDER "screens"
#define RF_TUNING_LIST "screens/ScreenTuning.def"
#include "engine/TuningTable.inc"

}  // namespace rf::tune::screens
