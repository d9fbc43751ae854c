/*
 * Registers the game's types by calling one function per subsystem, engine types first and adverts
 * last. The sequence matters: a new group belongs after every group whose records its components
 * hold in fields.
 */
#include "screens/GameRegistration.h"

#include "ads/AdsTypes.h"
#include "character/CharacterTypes.h"
#include "character/LocomotionTypes.h"
#include "control/ControlTypes.h"
#include "engine/Runtime.h"
#include "match/MatchTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/ui/PresentationTypes.h"
#include "progress/ProgressTypes.h"
#include "screens/ScreenTypes.h"
#include "weapons/WeaponTypes.h"

namespace rf {

void RegisterGameTypes(Assets& assets) {
    // Records before the components whose fields hold them.
    RegisterEngineTypes();
    RegisterPhysicsTypes();
    // Only this group is handed the assets; the others register without them.
    RegisterPresentationTypes(assets);
    RegisterProgressTypes();
    RegisterWeaponTypes();
    RegisterCharacterTypes();
    RegisterLocomotionTypes();
    RegisterControlTypes();
    RegisterScreenTypes();
    RegisterMatchTypes();
    RegisterMatchScreenTypes();
    RegisterAdsTypes();
}

}  // namespace rf
