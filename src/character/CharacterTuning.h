#pragma once
// Every number set in code that shapes how a stickman stands, walks, jumps, punches and takes damage, with
// its unit and what it does. The components name these values; change them in the list. Numbers that come with
// the stickman template (masses, joint springs, forces in stickman.json) are data and live there. The
// fighting component's punch timing is kept beside it.
// The values are plain globals read directly; the list of them is CharacterTuning.def.
#include "engine/Tuning.h"

namespace rf::tune::character {

#define RF_TUNING_FOLDER "character"
#define RF_TUNING_LIST "character/CharacterTuning.def"
#include "engine/TuningTable.inc"

}  // namespace rf::tune::character
