/*
 * Fills the tuning registry in two phases: RegisterTuning enters the values of each folder, then
 * LoadTuning changes them from tuning.json and the command line.
 */
#include "app/TuningSetup.h"

#include "ads/AdsTuning.h"
#include "character/CharacterTuning.h"
#include "control/ControlTuning.h"
#include "engine/Tuning.h"
#include "match/MatchTuning.h"
#include "progress/ProgressTuning.h"
#include "screens/ScreenTuning.h"
#include "startup/StartupTuning.h"
#include "weapons/WeaponTuning.h"

namespace rf {

void RegisterTuning(TuningRegistry& registry) {
    tune::ads::Register(registry);
    tune::progress::Register(registry);
    tune::weapons::Register(registry);
    tune::character::Register(registry);
    tune::control::Register(registry);
    tune::screens::Register(registry);
    tune::match::Register(registry);
    tune::startup::Register(registry);
}

std::string LoadTuning(TuningRegistry& registry, const Assets& content, const std::vector<std::string>& tunes) {
    // The file goes first so that --tune wins where both set the same value. A refused assignment
    // ends the loop, and those before it stay applied.
    registry.LoadOverrides(content, "tuning.json");
    for (const std::string& assignment : tunes)
        if (std::string why = registry.SetAssignment(assignment); !why.empty()) return "--tune: " + why;
    return {};
}

}  // namespace rf
