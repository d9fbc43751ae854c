#pragma once
// Every number set in code that shapes how often adverts are asked for, with its unit and what it does.
// The values are plain globals read directly; the list of them is AdsTuning.def.
#include "engine/Tuning.h"

namespace rf::tune::ads {

#define RF_TUNING_FOLDER "ads"
#define RF_TUNING_LIST "ads/AdsTuning.def"
#include "engine/TuningTable.inc"

}  // namespace rf::tune::ads
