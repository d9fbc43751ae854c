#pragma once
// The services the game runs on besides presentation: the physics world, the saved-data store and the
// bundle download cache in the profile folder.
#include <memory>
#include <string>

namespace rf {

class BundleCache;
class PhysicsWorld;
class SqlitePreferenceStore;

class GameServices {
  public:
    /// Opens the preference database and the bundle cache in `profileFolder` and installs them for the
    /// game; shipped bundles are read from `dataFolder`/bundles. `readOnly` reads the database and keeps
    /// every change in memory (a read-only profile, or one another copy is using).
    GameServices(const std::string& profileFolder, const std::string& dataFolder, bool readOnly = false);
    /// Writes out every queued save before the store closes.
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    /// The world the runtime steps (see BuildRuntime).
    PhysicsWorld& Physics() { return *physics; }

  private:
    std::unique_ptr<SqlitePreferenceStore> prefs;
    std::unique_ptr<PhysicsWorld> physics;
    std::unique_ptr<BundleCache> bundles;
};

}  // namespace rf
