#include "app/GameServices.h"

#include "engine/Log.h"
#include "platform/bundles/BundleCache.h"
#include "platform/bundles/BundlePlaces.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "startup/StartGuard.h"

namespace rf {

GameServices::GameServices(const std::string& profileFolder, const std::string& dataFolder, bool readOnly)
    : prefs(readOnly ? std::make_unique<SqlitePreferenceStore>(SqlitePreferenceStore::PathIn(profileFolder),
                                                                 PrefsDatabase::ReadOnly{})
                     : std::make_unique<SqlitePreferenceStore>(SqlitePreferenceStore::PathIn(profileFolder))),
      physics(std::make_unique<PhysicsWorld>()),
      // Writes to the cache are whole files renamed into place, so two copies of the game can share it.
      bundles(std::make_unique<BundleCache>(profileFolder + "/bundles")) {
    SetPrefs(prefs.get());
    SetDownloadCache(bundles.get());
    SetShippedBundleFolder(dataFolder + "/bundles");
    // Only the copy that owns the profile marks its starts and sets bundles aside.
    StartGuard::Arm(!readOnly);
    if (!readOnly && !prefs->IsPersistent()) log::Error("saved data is kept in memory only for this session");
}

GameServices::~GameServices() {
    if (!prefs->Flush()) log::Error("some saved data could not be written before closing");
    SetPrefs(nullptr);
    StartGuard::Release();  // ending on its own is no crash, whatever point the start had reached
    SetDownloadCache(nullptr);
}

}  // namespace rf
