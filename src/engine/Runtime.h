#pragma once
// The frame loop and the services every component reaches: the scene, time, assets, settings and the
// physics, input and render systems behind their interfaces.
#include <functional>
#include <memory>
#include <string>

#include "engine/Assets.h"
#include "engine/ProjectSettings.h"
#include "engine/Scene.h"
#include "engine/Systems.h"
#include "engine/Template.h"
#include "engine/Time.h"

namespace rf {

/// A scene load in steps: progress runs to 0.9 and waits there until activation is allowed.
struct SceneLoad {
    std::string name;
    float progress = 0;
    bool allowSceneActivation = true;
    bool isDone = false;
    bool failed = false;
};

class Runtime {
  public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The runtime of the running game (the last one constructed and not yet destroyed).
    static Runtime& Current();
    static bool HasCurrent();

    Scene& scene() { return *activeScene; }
    Assets& assets() { return assetDb; }
    ProjectSettings& settings() { return ProjectSettings::Current(); }
    /// Applies project settings to the clocks (step, frame rate, time-scale limits).
    void ApplySettings(const ProjectSettings& s);

    void SetPhysics(IPhysicsSystem* p) { physics = p; }
    void SetInput(IInputSystem* i) { input = i; }
    void SetRender(IRenderSystem* r) { render = r; }
    IPhysicsSystem* Physics() const { return physics; }

    /// Runs one frame of `realDelta` seconds of wall time; false once input or the game asked to quit.
    bool Frame(float realDelta);
    /// Ends the run after the current frame (the menu's quit).
    void Quit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }

    /// Loads "scenes/<name>.json" (or a path ending in .json): at once when called between frames,
    /// at the end of the frame when called during one. False when the scene cannot be loaded.
    bool LoadScene(const std::string& name);
    /// Loads in steps over the next frames; the old scene stays until activation is allowed.
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
    const std::string& ActiveSceneName() const { return sceneName; }

    /// Called at the end of every frame, after destruction and before rendering (tests, drills).
    std::function<void()> onFrameEnd;

  private:
    struct PendingLoad;
    bool BuildScene(const std::string& name, ObjectTree& out);
    void ActivateScene(const std::string& name, ObjectTree tree);
    void StepAsyncLoad();

    Assets assetDb;
    std::unique_ptr<Scene> activeScene;
    std::string sceneName;
    IPhysicsSystem* physics = nullptr;
    IInputSystem* input = nullptr;
    IRenderSystem* render = nullptr;
    bool inFrame = false;
    bool quitRequested = false;
    bool warnedFallingBehind = false;
    double gameTime = 0, fixedTime = 0, unscaledTime = 0, realTime = 0;
    std::string deferredLoad;
    std::unique_ptr<PendingLoad> asyncLoad;
    Runtime* previous = nullptr;
};

// Shorthands game code uses.
Scene& CurrentScene();
GameObject* Instantiate(const Template& t, Vec3 position, Quat rotation, Transform* parent = nullptr);
GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
/// Copies a live object (its subtree, references inside remapped).
GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                        Transform* parent = nullptr);
void Destroy(GameObject* object, float delay = 0);
void Destroy(Component* component);
bool DontDestroyOnLoad(GameObject* object);
/// Registers the engine's own component types and the template loader on the runtime's assets.
void RegisterEngineTypes();

}  // namespace rf
