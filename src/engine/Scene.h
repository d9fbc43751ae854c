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
#include "engine/TypeIndex.h"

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

    /// Components of type T (or derived) on the scene's objects, in object order and then in each
    /// object's component order; disabled ones included, hidden objects only when includeInactive.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : OfType(TypeIndex::Query<T>(), &IsA<T>))
            if (Listed(*c, includeInactive)) out.push_back(ComponentCast<T>(c));
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : OfType(TypeIndex::Query<T>(), &IsA<T>))
            if (Listed(*c, includeInactive)) return ComponentCast<T>(c);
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
    template <class T>
    static bool IsA(Component* c) {
        return ComponentCast<T>(c) != nullptr;
    }
    static bool Listed(const Component& c, bool includeInactive) {
        return !c.owner->destroyed && (includeInactive || c.owner->activeInHierarchy());
    }
    /// Every component of the scene that is a queried type, in scene order.
    const std::vector<Component*>& OfType(uint32_t query, bool (*isA)(Component*)) const;
    /// Scene order: by object (adoption order), then by the object's component order.
    static bool SceneBefore(const Component* a, const Component* b);
    void AddToTypeList(Component* c);
    void RemoveFromTypeList(Component* c);
    /// Takes every component of the doomed objects (in scene order) out of its type's list: one pass per
    /// type from its first doomed entry, not one erase per component.
    void RemoveDoomedFromTypeLists(const std::vector<GameObject*>& doomed);
    /// Notes a component's hook-less hooks for its whole type, so later ones of the type skip those lists.
    void LearnHooks(Component* c);
    /// Leaves a hole at `slot` of the list of `hook`.
    void Unlist(int hook, Component* c);

    struct RoutineEntry;
    struct DelayedCall {
        Ref<Component> owner;  // empty for timed destroys
        bool needsOwner = true;
        std::function<void()> fn;
    };
    /// Where a delayed call waits: small and plain, so the queue moves cheaply.
    struct DelayedKey {
        double due;
        uint64_t order;  // calls due in one pass run in the order they were asked for
        uint32_t slot;   // in delayedCalls
    };
    /// Queues `call` to run in the first pass at or after game time `due`.
    void AddDelayed(double due, DelayedCall call);

    void Activate(GameObject& o);
    void Deactivate(GameObject& o);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    /// Marks the object and its subtree, adding each object of this scene newly marked to `doomed`.
    void MarkDestroyed(GameObject& o, std::vector<GameObject*>& doomed);
    void CleanupRoutines();
    void CompactLive();
    template <class Fn>
    void RunHook(int hook, uint8_t noHookBit, Fn fn);
    void Resume(RoutineEntry& e);
    void StopEntry(RoutineEntry& e);

    std::vector<std::unique_ptr<GameObject>> objects;
    // Enabled components of shown objects, in order of enabling: one list per per-frame hook (fixed
    // update, update, late update), which a component leaves once its type turns out not to have the hook.
    std::vector<Component*> live[3];
    // Index of each list's first hole, so compacting starts there and skips a list without any.
    static constexpr size_t kNoHole = ~size_t{0};
    size_t firstHole[3] = {kNoHole, kNoHole, kNoHole};
    std::vector<Ref<Component>> pendingStarts;
    // Something may be due in pendingStarts (an entry enabled, destroyed or freed since the last flush);
    // most frames nothing is, and scanning the waiting ones every pass cost more than the starts.
    bool startsDue = false;
    std::vector<std::unique_ptr<RoutineEntry>> routines;
    // Delayed calls stay in their slot; the queue orders them by due time, ties in the order asked for.
    // Keys before delayedHead are spent and dropped once they are the greater part, so a pass that runs a
    // few calls moves none of the others.
    std::vector<DelayedCall> delayedCalls;
    std::vector<uint32_t> freeDelayedSlots;
    std::vector<DelayedKey> delayed;
    size_t delayedHead = 0;
    uint64_t nextDelayedOrder = 0;
    std::vector<Ref<GameObject>> destroyQueue;
    std::vector<Component*> componentDestroyQueue;
    uint64_t nextRoutineId = 1;

    // Every component of the scene by concrete type, each list in scene order, so a search by type walks
    // only that type's components.
    struct TypeList {
        std::vector<Component*> items;
        uint64_t version = 0;  // moves on with every change of the list
        Component* firstDoomed = nullptr;  // while the end-of-frame pass takes the doomed out
    };
    std::vector<TypeList> byType;
    // Per concrete type, the Component::kNo* hooks the type turned out not to have.
    std::vector<uint8_t> typeNoHooks;
    // Spare lists for the end-of-frame pass, kept between frames so it allocates nothing.
    std::vector<GameObject*> spareDoomed, spareRoots;
    std::vector<Component*> spareComponentQueue;
    std::vector<Ref<GameObject>> spareDestroyQueue;
    std::vector<Ref<Component>> spareStarts;
    std::vector<uint32_t> spareTypes;
    std::vector<DelayedCall> spareDue;
    uint64_t typeSetVersion = 0;  // moves on when a type gets its first component
    uint64_t nextSceneOrder = 1;
    struct QueryCache {
        uint64_t typeSetSeen = ~0ull;
        std::vector<uint32_t> types;  // concrete types that are the queried type
        uint64_t versionsSeen = ~0ull;
        std::vector<Component*> merged;  // when several types match
    };
    mutable std::vector<QueryCache> queries;
};

}  // namespace rf
