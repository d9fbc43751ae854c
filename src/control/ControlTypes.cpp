#include "control/ControlTypes.h"

#include "character/CharacterHealth.h"
#include "character/CharacterInformation.h"
#include "control/AIController.h"
#include "control/Controller.h"
#include "engine/Registry.h"

namespace rf {

void RegisterControlTypes() {
    auto& r = Registry::Get();
    r.Register<Controller>("Controller")
        .Field("holdAttack", &Controller::holdAttack)
        .Field("canControl", &Controller::canControl);
    r.Register<AIController>("AIController")
        .Field("info", &AIController::info)
        .Field("health", &AIController::health)
        .Field("punchRange", &AIController::punchRange)
        .Field("gunRange", &AIController::gunRange)
        .Field("startDelay", &AIController::startDelay)
        .Field("delayCheck", &AIController::delayCheck)
        .Field("specialTarget", &AIController::specialTarget);
}

}  // namespace rf
