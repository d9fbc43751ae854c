#pragma once
// Base of every behaviour. The scene calls these hooks; each runs only on components of shown objects,
// and (Awake aside) only while the component is enabled.
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/TypeIndex.h"

namespace rf {

struct Collision;

class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const { return owner->transform; }
    const std::string& name() const { return owner->name; }

    bool enabled() const { return isEnabled; }
    /// Enabling runs OnEnable (and a pending Start), disabling OnDisable; routines keep running.
    void SetEnabled(bool value);
    bool HasStarted() const { return started; }
    /// False once this component's type turned out to have no contact hook of that kind (enter or stay).
    bool MayHearContacts(bool enter) const { return !(noHooks & (enter ? kNoCollisionEnter : kNoCollisionStay)); }
    bool isActiveAndEnabled() const { return isEnabled && owner && owner->activeInHierarchy(); }

    /// Once, when the object is first shown (even if this component is disabled).
    virtual void Awake() {}
    /// Each time the component becomes enabled on a shown object.
    virtual void OnEnable() {}
    /// Once, just before the component's first FixedUpdate or Update.
    virtual void Start() {}
    // The base versions of the per-frame and contact hooks only note that the type has none of its own, so
    // the scene and the physics stop calling them (an override must not call these).
    /// Every frame, after input.
    virtual void Update() { noHooks |= kNoUpdate; }
    /// Every physics step, before the world steps; Time::deltaTime reads the step length.
    virtual void FixedUpdate() { noHooks |= kNoFixedUpdate; }
    /// Every frame, after Updates, routines and delayed calls.
    virtual void LateUpdate() { noHooks |= kNoLateUpdate; }
    /// After the physics step in which this object's body started touching another collider.
    virtual void OnCollisionEnter(const Collision&) { noHooks |= kNoCollisionEnter; }
    /// After every physics step in which the contact goes on.
    virtual void OnCollisionStay(const Collision&) { noHooks |= kNoCollisionStay; }
    /// When disabled, hidden or about to be destroyed.
    virtual void OnDisable() {}
    /// At the end of the frame in which the component or its object was destroyed.
    virtual void OnDestroy() {}

    /// Starts a routine owned by this component; it runs at once up to its first wait.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    /// Stops this component's routines only.
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineId id) const;
    /// Calls fn after `seconds` of game time; survives StopAllRoutines and hiding, not destruction.
    void Invoke(std::function<void()> fn, float seconds);
    void CancelInvokes();

    template <class T>
    T* GetComponent() const {
        return owner->GetComponent<T>();
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return owner->GetComponentInChildren<T>(includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        return owner->GetComponentsInChildren<T>(includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        return owner->GetComponentInParent<T>();
    }

    /// Name of the registered type, for diagnostics.
    std::string TypeName() const;
    /// Small id of the concrete type (see TypeIndex); not during construction or destruction.
    uint32_t TypeId() const {
        if (typeId == kNoTypeId) typeId = TypeIndex::Of(typeid(*this));
        return typeId;
    }

  private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner = nullptr;
    bool isEnabled = true;
    bool awakeDone = false;
    bool started = false;
    bool enableDone = false;  // OnEnable ran and OnDisable has not yet
    bool startPending = false;
    bool destroyed = false;
    enum : uint8_t {
        kNoFixedUpdate = 1,
        kNoUpdate = 2,
        kNoLateUpdate = 4,
        kNoCollisionEnter = 8,
        kNoCollisionStay = 16
    };
    uint8_t noHooks = 0;           // per-frame hooks this type does not override (learnt at the first call)
    int liveSlot[3] = {-1, -1, -1};  // index in each of the scene's per-hook lists of enabled components
    static constexpr uint32_t kNoTypeId = ~0u;
    mutable uint32_t typeId = kNoTypeId;
    uint64_t attachOrder = 0;  // orders the components of one object, as the object lists them
};

}  // namespace rf
