/*
 * Gives the engine's Registry the camera framing, map and daily-mission components under string
 * names, each with a chain of field names paired with member pointers. One call to
 * RegisterMatchTypes does it all, on the registry that Registry::Get returns.
 */
#include "match/MatchTypes.h"

#include "engine/Registry.h"
#include "match/Game.h"
#include "match/CameraFraming.h"
#include "match/Map.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "progress/DailyMissionController.h"

namespace rf {

void RegisterMatchTypes() {
    auto& r = Registry::Get();
    r.Register<CameraFraming>("CameraFraming")
        .Field("target", &CameraFraming::target)
        .Field("game", &CameraFraming::game)
        .Field("margin", &CameraFraming::margin)
        .Field("headroom", &CameraFraming::headroom)
        .Field("floorShown", &CameraFraming::floorShown)
        .Field("bodyMargin", &CameraFraming::bodyMargin)
        .Field("settleSeconds", &CameraFraming::settleSeconds)
        .Field("controlsBand", &CameraFraming::controlsBand)
        .Field("controlsCanvas", &CameraFraming::controlsCanvas);
    // The compiler checks each member pointer but not the string beside it, so a renamed member
    // keeps its registered name.
    r.Register<Map>("Map")
        .Field("id", &Map::id)
        .Field("backgroundID", &Map::backgroundID)
        .Field("spawnPosition", &Map::spawnPosition)
        .Field("tweener", &Map::tweener);
    r.Register<DailyMissionController>("DailyMissionController")
        .Field("missionCount", &DailyMissionController::missionCount)
        .Field("tweener", &DailyMissionController::tweener);
}

}  // namespace rf
