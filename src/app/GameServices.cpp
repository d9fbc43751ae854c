#include "app/GameServices.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "match/GameRegistration.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePreferenceStore.h"

namespace rf {

GameServices::GameServices(const std::string& profileFolder, bool readOnly)
    : prefs(readOnly ? std::make_unique<SqlitePreferenceStore>(SqlitePreferenceStore::PathIn(profileFolder),
                                                                 PrefsDatabase::ReadOnly{})
                     : std::make_unique<SqlitePreferenceStore>(SqlitePreferenceStore::PathIn(profileFolder))),
      physics(std::make_unique<PhysicsWorld>()) {
    SetPrefs(prefs.get());
    if (!readOnly && !prefs->IsPersistent()) log::Error("saved data is kept in memory only for this session");
}

GameServices::~GameServices() {
    if (!prefs->Flush()) log::Error("some saved data could not be written before closing");
    SetPrefs(nullptr);
}

void GameServices::Attach(Runtime& runtime) {
    RegisterGameTypes(runtime.assets());
    runtime.SetPhysics(physics.get());
}

}  // namespace rf
