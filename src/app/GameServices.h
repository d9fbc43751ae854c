#pragma once
// The services the game runs on besides presentation: every component type registered, the physics world,
// and the saved-data store in the profile folder.
#include <memory>
#include <string>

namespace rf {

class PhysicsWorld;
class Runtime;
class SqlitePreferenceStore;

class GameServices {
  public:
    /// Opens the preference database in `profileFolder` and installs it for the game; `readOnly` reads it
    /// and keeps every change in memory (a read-only profile, or one another copy is using).
    explicit GameServices(const std::string& profileFolder, bool readOnly = false);
    /// Writes out every queued save before the store closes.
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    /// Registers the types on the runtime's assets and hooks the physics world into its frame loop.
    void Attach(Runtime& runtime);
    PhysicsWorld& Physics() { return *physics; }

  private:
    std::unique_ptr<SqlitePreferenceStore> prefs;
    std::unique_ptr<PhysicsWorld> physics;
};

}  // namespace rf
