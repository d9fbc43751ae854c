/*
 * Drives the game frame by frame and swaps scenes. Frame advances the clocks, runs the physics
 * steps that are due, then input, updates, routines, late updates and destruction, and only after
 * that touches scene loading and rendering. Both ways of loading build a separate ObjectTree first
 * and hand it to ActivateScene when it is complete, so a scene that fails to build leaves the
 * running one in place. The free functions at the end act on the scene of the current Runtime.
 */
#include "engine/Runtime.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Tween.h"

namespace rf {

namespace {
Runtime* gCurrent = nullptr;
}

// A background load between frames. Stage 0 reads the JSON, 1 builds the objects, 2 holds them;
// until activation the tree owns them.
struct Runtime::PendingLoad {
    std::shared_ptr<SceneLoad> handle;
    int stage = 0;
    Json json;
    ObjectTree tree;
};

// Becomes the current runtime and remembers the one before it. The global Time is reset here, so
// ApplySettings has to come after construction to have effect.
Runtime::Runtime() : activeScene(std::make_unique<Scene>()) {
    previous = gCurrent;
    gCurrent = this;
    Time::Get() = Time{};
    RegisterEngineTypes();
    Assets* db = &assetDb;
    assetDb.RegisterLoader<Template>([db](const std::string& path, const std::string& bytes) {
        Json j;
        try {
            j = Json::parse(bytes);
        } catch (const Json::exception& e) {
            throw LoadError(path + ": not valid JSON: " + e.what());
        }
        return Template::FromJson(j, path, db);
    });
}

// The scene goes first, while this is still the current runtime. Nested runtimes should end in
// reverse order, since each one restores only its own predecessor.
Runtime::~Runtime() {
    activeScene.reset();
    if (gCurrent == this) gCurrent = previous;
}

// Needs a living Runtime; call HasCurrent first where there may be none.
Runtime& Runtime::Current() {
    return *gCurrent;
}
bool Runtime::HasCurrent() {
    return gCurrent != nullptr;
}

// The clock gets copies of these values, so a later change to ProjectSettings::Current() reaches
// it only through another call.
void Runtime::ApplySettings(const ProjectSettings& s) {
    ProjectSettings::Current() = s;
    Time& t = Time::Get();
    t.fixedDeltaTime = s.physicsStep;
    t.targetFrameRate = s.targetFrameRate;
    t.minTimeScale = s.minTimeScale;
    t.maxTimeScale = s.maxTimeScale;
}

// A false result asks the caller to stop, but the frame in progress is still carried through to
// rendering.
bool Runtime::Frame(float realDelta) {
    Time& t = Time::Get();
    Scene& s = *activeScene;
    inFrame = true;
    bool keepRunning = true;

    // 1. Clocks. The time scale set during the last frame acts now.
    realDelta = std::max(0.0f, realDelta);
    // A long hitch is cut for game time but not for real time. With a maximum of 0.1 and a time
    // scale of 0.5, a delta of 0.5 s adds 0.5 to realTime, 0.1 to unscaledTime and 0.05 to
    // gameTime.
    float clamped = std::min(realDelta, t.maximumDeltaTime);
    float dt = clamped * t.timeScale;
    realTime += realDelta;
    unscaledTime += clamped;
    gameTime += dt;
    t.unscaledDeltaTime = clamped;
    t.realtimeSinceStartup = static_cast<float>(realTime);
    t.unscaledTime = static_cast<float>(unscaledTime);

    // 2. Fixed steps from the accumulator of scaled time.
    int steps = 0;
    // With a step of 0.02 and 0.05 s of game time due, two steps run and 0.01 waits for a later
    // frame. The small tolerance keeps rounding from delaying a step that is just due, and the
    // test for a positive step prevents an endless loop.
    while (t.fixedDeltaTime > 0 && fixedTime + t.fixedDeltaTime <= gameTime + 1e-9) {
        // With a maximum of 5, five steps run and the sixth pass drops the backlog by pulling
        // gameTime back, so the debt does not carry into the next frame.
        if (steps++ == t.maximumStepsPerFrame) {
            if (!warnedFallingBehind)
                log::Warning("more than {} physics steps of {} s due in one frame; game time falls behind",
                             t.maximumStepsPerFrame, t.fixedDeltaTime);
            warnedFallingBehind = true;
            gameTime = fixedTime;
            break;
        }
        float h = t.fixedDeltaTime;
        fixedTime += h;
        // During a step the public clock shows the step's own time, so a WaitSeconds begun there
        // counts from it. The frame's values return after the loop.
        t.time = static_cast<float>(fixedTime);
        t.fixedTime = t.time;
        t.deltaTime = h;
        t.inFixedUpdate = true;
        s.FlushStarts();
        s.RunFixedUpdates();
        t.inFixedUpdate = false;
        if (physics) physics->Step(h);
        s.ResumeRoutines(true);
    }

    t.time = static_cast<float>(gameTime);
    t.deltaTime = dt;

    // 3. Input.
    if (input) keepRunning = input->Poll();

    // 4. Updates.
    s.FlushStarts();
    s.RunUpdates();

    // 5. Routines, then delayed calls.
    s.ResumeRoutines(false);
    s.RunDelayedCalls(gameTime);

    // 6. Late updates.
    s.RunLateUpdates();

    // 7. End-of-frame destruction.
    s.FlushDestroyed();
    // Cleared before the deferred load below, or LoadScene would just defer it again.
    inFrame = false;

    if (!deferredLoad.empty()) {
        std::string name = std::move(deferredLoad);
        deferredLoad.clear();
        LoadScene(name);
    }
    // Advances one stage per frame, so an asynchronous load takes at least three frames.
    StepAsyncLoad();
    if (onFrameEnd) onFrameEnd();

    // 8. Render.
    if (render) render->Render(*activeScene);
    t.frameCount++;
    return keepRunning && !quitRequested;
}

// "level1" becomes "scenes/level1.json", while "maps/a.json" is used as it stands.
static std::string ScenePath(const std::string& name) {
    if (name.size() > 5 && name.ends_with(".json")) return name;
    return "scenes/" + name + ".json";
}

// Builds the whole scene into out without touching the active one. A failure is logged, empties
// out and returns false, so no half-built tree is left.
static bool BuildSceneTree(const Json& json, const std::string& path, Assets& assets, ObjectTree& out) {
    try {
        Assets::LoadingScope scope(assets, path);  // templates it places name the scene in their errors
        LoadContext ctx;
        ctx.file = path;
        ctx.assets = &assets;
        if (!json.is_object() || !json.contains("objects") || !json["objects"].is_array())
            ctx.Fail("a scene is an object with a list \"objects\"");
        std::vector<GameObject*> roots;
        for (auto& o : json["objects"]) roots.push_back(BuildObject(o, ctx, out, nullptr));
        // Paths start at a root of the scene: "Game/Camera".
        ctx.resolvePath = [&roots](const std::string& p) -> GameObject* {
            // "Game/Camera" splits into the root "Game" and the rest "Camera". If several roots
            // share the name, the search goes on to the next when the rest is not found under the
            // first.
            size_t slash = p.find('/');
            std::string first = p.substr(0, slash);
            for (GameObject* r : roots) {
                if (r->name != first) continue;
                if (slash == std::string::npos) return r;
                if (Transform* t = r->transform.Find(p.substr(slash + 1))) return &t->gameObject();
            }
            return nullptr;
        };
        ctx.ResolveRefs();
        return true;
    } catch (const std::exception& e) {
        log::Error("scene not loaded: {}", e.what());
        out.clear();
        return false;
    }
}

bool Runtime::BuildScene(const std::string& name, ObjectTree& out) {
    std::string path = ScenePath(name);
    Json json;
    try {
        json = assetDb.LoadJson(path);
    } catch (const std::exception& e) {
        log::Error("scene not loaded: {}", e.what());
        return false;
    }
    return BuildSceneTree(json, path, assetDb, out);
}

// Takes a finished tree and clears the old scene before adopting the new roots.
void Runtime::ActivateScene(const std::string& name, ObjectTree tree) {
    activeScene->ClearForLoad();
    sceneName = name;
    // Each root is adopted with its subtree; the tree is in pre-order, so split it at the roots.
    std::vector<ObjectTree> roots;
    for (auto& o : tree) {
        // The order A, A's child, B gives the groups [A, child] and [B]. The first object must be
        // a root, because back() needs a group to exist.
        if (!o->transform.parent()) roots.emplace_back();
        roots.back().push_back(std::move(o));
    }
    for (auto& r : roots) activeScene->Adopt(std::move(r));
    log::Info("scene '{}' loaded", name);
}

// Inside a frame only the file's existence is checked and the load waits until the frame's updates
// are over, so true does not yet mean that the scene could be built. A later call in the same
// frame replaces the name.
bool Runtime::LoadScene(const std::string& name) {
    if (inFrame) {
        if (!assetDb.Exists(ScenePath(name))) {
            log::Error("scene '{}' not found", name);
            return false;
        }
        deferredLoad = name;
        return true;
    }
    ObjectTree tree;
    if (!BuildScene(name, tree)) return false;
    ActivateScene(name, std::move(tree));
    return true;
}

std::shared_ptr<SceneLoad> Runtime::LoadSceneAsync(const std::string& name) {
    auto handle = std::make_shared<SceneLoad>();
    handle->name = name;
    if (asyncLoad) {
        log::Warning("scene '{}' requested while '{}' is loading; it waits its turn", name,
                     asyncLoad->handle->name);
    }
    asyncLoad = std::make_unique<PendingLoad>();
    asyncLoad->handle = handle;
    return handle;
}

void Runtime::StepAsyncLoad() {
    if (!asyncLoad) return;
    PendingLoad& p = *asyncLoad;
    SceneLoad& h = *p.handle;
    std::string path = ScenePath(h.name);
    switch (p.stage) {
        case 0:  // read and parse
            try {
                p.json = assetDb.LoadJson(path);
                h.progress = 0.3f;
                p.stage = 1;
            } catch (const std::exception& e) {
                log::Error("scene not loaded: {}", e.what());
                h.failed = h.isDone = true;
                // This frees the PendingLoad that p refers to, so it comes last; h lives on only
                // if the caller kept the handle.
                asyncLoad.reset();
            }
            return;
        case 1:  // build the objects, not yet shown
            if (!BuildSceneTree(p.json, path, assetDb, p.tree)) {
                h.failed = h.isDone = true;
                asyncLoad.reset();
                return;
            }
            h.progress = 0.9f;
            p.stage = 2;
            return;
        // The built tree waits here, with progress at 0.9, until the holder of the handle sets
        // allowSceneActivation.
        default:  // held until allowed
            if (!h.allowSceneActivation) return;
            ActivateScene(h.name, std::move(p.tree));
            h.progress = 1.0f;
            h.isDone = true;
            asyncLoad.reset();
    }
}

Scene& CurrentScene() {
    return Runtime::Current().scene();
}

// Parents and positions the clone before the scene adopts it. Adopt gets no parent because it is
// already set, and the tree must not be empty, as its first object is the root.
static GameObject* Place(ObjectTree tree, Vec3 position, Quat rotation, Transform* parent) {
    GameObject* root = tree.front().get();
    if (parent) root->transform.SetParent(parent, false);
    root->transform.SetPositionAndRotation(position, rotation);
    return CurrentScene().Adopt(std::move(tree), nullptr);
}

GameObject* Instantiate(const Template& t, Vec3 position, Quat rotation, Transform* parent) {
    return Place(CloneTree(t.Root()), position, rotation, parent);
}

// Sets no position or rotation, so the clone keeps what the template gives it, and leaves the
// parenting to Adopt.
GameObject* Instantiate(const Template& t, Transform* parent) {
    return CurrentScene().Adopt(CloneTree(t.Root()), parent);
}

GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    return Place(CloneTree(original), position, rotation, parent);
}

void Destroy(GameObject* object, float delay) {
    CurrentScene().Destroy(object, delay);
}
void Destroy(Component* component) {
    CurrentScene().Destroy(component);
}
bool DontDestroyOnLoad(GameObject* object) {
    return CurrentScene().DontDestroyOnLoad(object);
}

}  // namespace rf
