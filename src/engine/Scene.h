#pragma once
// The live scene graph: owns its objects and runs their lifecycle, routines, delayed calls and the
// end-of-frame destruction.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace rf {

class Scene {
  public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// A new empty object, shown at once (its components get Awake as they are added).
    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    /// Takes a tree of objects built outside the scene (from a template or scene file) and shows it.
    GameObject* Adopt(std::vector<std::unique_ptr<GameObject>> tree, Transform* parent = nullptr);

    /// Marks an object (and its subtree) for destruction at the end of the frame, or after `delay`.
    void Destroy(GameObject* object, float delay = 0);
    void Destroy(Component* component);
    /// End-of-frame: OnDisable and OnDestroy of everything marked, then frees it.
    void FlushDestroyed();
    /// Destroys every object that does not survive scene loads, at once.
    void ClearForLoad();
    /// Keeps the object's root across scene loads. The first copy wins: when a surviving root of the
    /// same name is already there, this one is destroyed and false comes back.
    bool DontDestroyOnLoad(GameObject* object);

    std::vector<GameObject*> Roots() const;
    /// Root or path from a root ("Game/Camera"); hidden objects included.
    GameObject* Find(const std::string& path) const;
    int ObjectCount() const { return static_cast<int>(objects.size()); }

    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects) {
            if (o->destroyed || (!includeInactive && !o->activeInHierarchy())) continue;
            for (auto& c : o->components)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects) {
            if (o->destroyed || (!includeInactive && !o->activeInHierarchy())) continue;
            for (auto& c : o->components)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }

    // Frame passes, called by the Runtime in its order.
    void FlushStarts();
    void RunFixedUpdates();
    void RunUpdates();
    void RunLateUpdates();
    /// Resumes routines waiting for the physics step (fixedPass) or for the frame, then due delayed calls.
    void ResumeRoutines(bool fixedPass);
    void RunDelayedCalls(double gameTime);

    // Used by Component and GameObject.
    RoutineId StartRoutine(Component* owner, Routine routine);
    void StopRoutine(Component* owner, RoutineId id);
    void StopAllRoutines(Component* owner);
    bool IsRoutineRunning(RoutineId id) const;
    void Invoke(Component* owner, std::function<void()> fn, float seconds);
    void CancelInvokes(Component* owner);
    void OnComponentAdded(Component* c);
    void OnComponentEnabledChanged(Component* c);
    void RefreshActivation(GameObject& o);
    int RunningRoutineCount() const;

  private:
    struct RoutineEntry;
    struct DelayedCall {
        Ref<Component> owner;  // empty for timed destroys
        bool needsOwner = true;
        double due = 0;
        std::function<void()> fn;
    };

    void Activate(GameObject& o);
    void Deactivate(GameObject& o);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void MarkDestroyed(GameObject& o);
    void CleanupRoutines();
    void CompactLive();
    void Resume(RoutineEntry& e);
    void StopEntry(RoutineEntry& e);

    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Component*> live;  // enabled components of shown objects, in order of enabling
    bool liveHoles = false;
    std::vector<Ref<Component>> pendingStarts;
    std::vector<std::unique_ptr<RoutineEntry>> routines;
    std::vector<DelayedCall> delayed;
    std::vector<Ref<GameObject>> destroyQueue;
    std::vector<Component*> componentDestroyQueue;
    uint64_t nextRoutineId = 1;
};

}  // namespace rf
