#pragma once
// Every number set in code that shapes a quick-play match (level points and health by level, the count-down,
// crate waves, weapon drops, the wave change, the end of a level), with its unit and what it does. The match
// controller and the quick-play state name these values; change them in the list.
// The values are plain globals read directly; the list of them is MatchTuning.def.
#include "engine/Tuning.h"

namespace rf::tune::match {

#define RF_TUNING_FOLDER "match"
#define RF_TUNING_LIST "match/MatchTuning.def"
#include "engine/TuningTable.inc"

}  // namespace rf::tune::match
