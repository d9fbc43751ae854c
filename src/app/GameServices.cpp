#include "app/GameServices.h"

#include "ads/AdsTypes.h"
#include "character/CharacterTypes.h"
#include "character/LocomotionTypes.h"
#include "control/ControlTypes.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "match/MatchTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/render/PresentationTypes.h"
#include "progress/ProgressTypes.h"
#include "screens/ScreenTypes.h"
#include "weapons/WeaponTypes.h"

namespace rf {

void RegisterAllTypes(Assets& assets) {
    RegisterEngineTypes();
    RegisterPhysicsTypes();
    RegisterPresentationTypes(assets);
    RegisterProgressTypes();
    RegisterWeaponTypes();
    RegisterCharacterTypes();
    RegisterLocomotionTypes();
    RegisterControlTypes();
    RegisterScreenTypes();
    RegisterMatchTypes();
    RegisterAdsTypes();
}

GameServices::GameServices(const std::string& profileFolder)
    : prefs(std::make_unique<SqlitePreferenceStore>(SqlitePreferenceStore::PathIn(profileFolder))),
      physics(std::make_unique<PhysicsWorld>()) {
    SetPrefs(prefs.get());
    if (!prefs->IsPersistent()) log::Error("saved data is kept in memory only for this session");
}

GameServices::~GameServices() {
    if (!prefs->Flush()) log::Error("some saved data could not be written before closing");
    SetPrefs(nullptr);
}

void GameServices::Attach(Runtime& runtime) {
    RegisterAllTypes(runtime.assets());
    runtime.SetPhysics(physics.get());
}

}  // namespace rf
