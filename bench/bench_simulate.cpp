// Headless match throughput: plays N quick-play levels with the computer on both sides, exactly as
// `ragfight --simulate N --seed S` does, and prints its level lines and summary (game seconds per wall
// second). Usage: bench_simulate [levels=20] [seed=1] [data folder]
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "app/RuntimeBuilder.h"
#include "ads/AdsTypes.h"
#include "character/CharacterTypes.h"
#include "character/LocomotionTypes.h"
#include "control/ControlTypes.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "match/LevelSimulator.h"
#include "match/MatchTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/PresentationTypes.h"
#include "progress/ProgressTypes.h"
#include "screens/ScreenTypes.h"
#include "weapons/WeaponTypes.h"

using namespace rf;

int main(int argc, char** argv) {
    LevelSimulator::Settings settings;
    settings.levels = argc > 1 ? std::atoi(argv[1]) : 20;
    settings.seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    const std::string data = argc > 3 ? argv[3] : RAGFIGHT_DATA_DIR;
    log::SetQuiet(true);

    PhysicsWorld world;
    Runtime runtime;
    RuntimeOptions build;
    build.content = {data};
    BuildRuntime(runtime, world, build);
    return LevelSimulator::Run(runtime, settings, std::cout);
}
