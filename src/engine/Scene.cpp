#include "engine/Scene.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Time.h"

namespace rf {

namespace {
/// A working list that keeps its room from one use to the next: taken from `spare` for the use (so a use
/// nested in it gets an empty one of its own) and given back empty when the use ends.
template <class T>
class Scratch {
  public:
    explicit Scratch(std::vector<T>& spare) : spare(spare) { list.swap(spare); }
    ~Scratch() {
        list.clear();
        spare.swap(list);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::vector<T>& operator*() { return list; }
    std::vector<T>* operator->() { return &list; }

  private:
    std::vector<T> list;
    std::vector<T>& spare;
};

/// A copy of an object's children, for walks whose hooks may re-parent or create objects; a few are
/// copied without allocating.
class ChildSnapshot {
  public:
    explicit ChildSnapshot(const std::vector<Transform*>& kids) : n(kids.size()) {
        if (n <= kFew) {
            std::copy(kids.begin(), kids.end(), few);
        } else {
            many = kids;
        }
    }
    Transform* const* begin() const { return n <= kFew ? few : many.data(); }
    Transform* const* end() const { return begin() + n; }

  private:
    static constexpr size_t kFew = 8;
    size_t n;
    Transform* few[kFew];
    std::vector<Transform*> many;
};
}  // namespace

struct Scene::RoutineEntry {
    RoutineId id;
    Routine::Handle handle;
    Ref<Component> owner;
    Component* ownerRaw;
    bool stopped = false;
    bool running = false;
};

Scene::Scene() = default;

Scene::~Scene() {
    for (auto& e : routines)
        if (e->handle) e->handle.destroy();
    routines.clear();
    // Children before parents is not needed: objects only hold raw pointers to each other.
    objects.clear();
}

GameObject* Scene::CreateObject(const std::string& name, Transform* parent) {
    std::vector<std::unique_ptr<GameObject>> tree;
    tree.push_back(std::make_unique<GameObject>(name));
    if (parent) tree.front()->transform.SetParent(parent, false);
    return Adopt(std::move(tree), nullptr);
}

GameObject* Scene::Adopt(std::vector<std::unique_ptr<GameObject>> tree, Transform* parent) {
    if (tree.empty()) return nullptr;
    GameObject* root = tree.front().get();
    for (auto& o : tree) {
        o->ownerScene = this;
        o->sceneOrder = nextSceneOrder++;
        for (auto& c : o->components) AddToTypeList(c.get());
    }
    if (parent) root->transform.SetParent(parent, false);
    for (auto& o : tree) objects.push_back(std::move(o));
    RefreshActivation(*root);
    return root;
}

void Scene::RefreshActivation(GameObject& o) {
    if (o.ownerScene != this) return;
    bool shouldBeActive = o.activeInHierarchy() && !o.destroyed;
    if (shouldBeActive && !o.lifecycleActive)
        Activate(o);
    else if (!shouldBeActive && o.lifecycleActive)
        Deactivate(o);
}

void Scene::Activate(GameObject& o) {
    o.lifecycleActive = true;
    o.awakened = true;
    for (size_t i = 0; i < o.components.size(); ++i) {
        Component* c = o.components[i].get();
        // Per component: one added while the object was hidden has not had its Awake yet.
        if (!c->awakeDone) {
            c->awakeDone = true;
            c->Awake();
            if (!o.lifecycleActive) return;  // Awake hid its own object
        }
        if (c->isEnabled && !c->destroyed) EnableComponent(c);
    }
    // Children snapshot: an Awake may re-parent or create objects.
    const ChildSnapshot kids(o.transform.children());
    for (Transform* k : kids) {
        GameObject& child = k->gameObject();
        if (child.active && !child.destroyed && child.ownerScene == this && o.lifecycleActive) {
            if (!child.lifecycleActive) Activate(child);
        }
    }
}

void Scene::Deactivate(GameObject& o) {
    o.lifecycleActive = false;
    for (size_t i = 0; i < o.components.size(); ++i) {
        Component* c = o.components[i].get();
        if (c->enableDone) DisableComponent(c);
        StopAllRoutines(c);
    }
    const ChildSnapshot kids(o.transform.children());
    for (Transform* k : kids)
        if (k->gameObject().lifecycleActive) Deactivate(k->gameObject());
}

void Scene::EnableComponent(Component* c) {
    if (c->enableDone) return;
    c->enableDone = true;
    static constexpr uint8_t kBits[3] = {Component::kNoFixedUpdate, Component::kNoUpdate,
                                         Component::kNoLateUpdate};
    for (int h = 0; h < 3; ++h) {
        if (c->noHooks & kBits[h]) continue;
        c->liveSlot[h] = static_cast<int>(live[h].size());
        live[h].push_back(c);
    }
    if (!c->started && !c->startPending) {
        c->startPending = true;
        pendingStarts.emplace_back(c);
    }
    if (c->startPending) startsDue = true;
    c->OnEnable();
}

void Scene::DisableComponent(Component* c) {
    if (!c->enableDone) return;
    c->enableDone = false;
    for (int h = 0; h < 3; ++h)
        if (c->liveSlot[h] >= 0) Unlist(h, c);
    c->OnDisable();
}

void Scene::OnComponentAdded(Component* c) {
    AddToTypeList(c);
    GameObject& o = *c->owner;
    if (!o.lifecycleActive) return;  // Awake comes when the object is first shown
    c->awakeDone = true;
    c->Awake();
    if (c->isEnabled && o.lifecycleActive && !c->destroyed) EnableComponent(c);
}

void Scene::OnComponentEnabledChanged(Component* c) {
    if (!c->owner->lifecycleActive || c->destroyed) return;
    if (c->isEnabled)
        EnableComponent(c);
    else
        DisableComponent(c);
}

void Scene::FlushStarts() {
    // Most frames only components disabled before their first frame wait here: nothing to do.
    if (!startsDue) return;
    startsDue = false;
    // Starts may enable more components; loop until nothing new is pending.
    while (!pendingStarts.empty()) {
        // The batch takes the waiting list and leaves the spare one's room behind for new entries.
        Scratch<Ref<Component>> batch(spareStarts);
        batch->swap(pendingStarts);
        std::vector<Ref<Component>> keep;
        for (auto& ref : *batch) {
            Component* c = ref.Get();
            if (!c || c->started || c->destroyed) continue;
            if (!c->enableDone) {
                keep.push_back(ref);  // disabled again before its first frame: start later
                continue;
            }
            c->started = true;
            c->startPending = false;
            c->Start();
        }
        if (pendingStarts.empty()) {
            pendingStarts = std::move(keep);
            break;
        }
        pendingStarts.insert(pendingStarts.end(), keep.begin(), keep.end());
    }
}

void Scene::Unlist(int hook, Component* c) {
    const size_t slot = static_cast<size_t>(c->liveSlot[hook]);
    live[hook][slot] = nullptr;
    c->liveSlot[hook] = -1;
    firstHole[hook] = std::min(firstHole[hook], slot);
}

void Scene::CompactLive() {
    for (int h = 0; h < 3; ++h) {
        if (firstHole[h] == kNoHole) continue;
        std::vector<Component*>& list = live[h];
        // Only entries behind the first hole move, so only they need their slot told again.
        const size_t from = firstHole[h];
        firstHole[h] = kNoHole;
        size_t to = from;
        for (size_t i = from; i < list.size(); ++i) {
            Component* c = list[i];
            if (!c) continue;
            list[to] = c;
            c->liveSlot[h] = static_cast<int>(to);
            ++to;
        }
        list.resize(to);
    }
}

void Scene::LearnHooks(Component* c) {
    const uint32_t type = c->TypeId();
    if (type >= typeNoHooks.size()) typeNoHooks.resize(type + 1, 0);
    typeNoHooks[type] |= c->noHooks;
}

template <class Fn>
void Scene::RunHook(int hook, uint8_t noHookBit, Fn fn) {
    std::vector<Component*>& list = live[hook];
    size_t n = list.size();  // components enabled during the pass wait for the next one
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->HasStarted()) continue;
        fn(c);
        // The base hook ran: this type has none, so it leaves the list (wherever a re-enable put it), and
        // the type's later components never join it.
        if ((c->noHooks & noHookBit) && c->liveSlot[hook] >= 0) {
            Unlist(hook, c);
            LearnHooks(c);
        }
    }
    CompactLive();
}

void Scene::RunFixedUpdates() {
    RunHook(0, Component::kNoFixedUpdate, [](Component* c) { c->FixedUpdate(); });
}

void Scene::RunUpdates() {
    RunHook(1, Component::kNoUpdate, [](Component* c) { c->Update(); });
}

void Scene::RunLateUpdates() {
    RunHook(2, Component::kNoLateUpdate, [](Component* c) { c->LateUpdate(); });
}

RoutineId Scene::StartRoutine(Component* owner, Routine routine) {
    auto e = std::make_unique<RoutineEntry>();
    e->id = RoutineId{nextRoutineId++};
    e->handle = routine.Release();
    e->owner = owner;
    e->ownerRaw = owner;
    if (!e->handle) return {};
    RoutineId id = e->id;
    RoutineEntry* raw = e.get();
    routines.push_back(std::move(e));
    Resume(*raw);
    // A routine that ended before its first wait has already given its frame back.
    return raw->handle ? id : RoutineId{};
}

void Scene::Resume(RoutineEntry& e) {
    e.running = true;
    e.handle.promise().wait = WaitKind::None;
    e.handle.resume();
    e.running = false;
    if (e.handle.promise().done || e.stopped) {
        e.stopped = true;
        e.handle.destroy();
        e.handle = {};
    }
}

void Scene::StopEntry(RoutineEntry& e) {
    e.stopped = true;
    // A running routine is stopping itself: its frame goes once it suspends (see Resume).
    if (!e.running && e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
}

void Scene::StopRoutine(Component* owner, RoutineId id) {
    for (auto& e : routines)
        if (e->id == id && e->ownerRaw == owner && !e->stopped) StopEntry(*e);
}

void Scene::StopAllRoutines(Component* owner) {
    // One pass: hiding or destroying an object stops every routine of each of its components.
    for (auto& e : routines)
        if (e->ownerRaw == owner && !e->stopped) StopEntry(*e);
}

bool Scene::IsRoutineRunning(RoutineId id) const {
    for (auto& e : routines)
        if (e->id == id) return !e->stopped;
    return false;
}

int Scene::RunningRoutineCount() const {
    int n = 0;
    for (auto& e : routines) n += e->stopped ? 0 : 1;
    return n;
}

void Scene::ResumeRoutines(bool fixedPass) {
    const Time& t = Time::Get();
    size_t n = routines.size();  // routines started during the pass have already run to their first wait
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *routines[i];
        if (e.stopped || !e.handle) continue;
        if (!e.owner) {  // owner gone without the usual stop
            e.stopped = true;
            continue;
        }
        auto& p = e.handle.promise();
        bool ready = false;
        switch (p.wait) {
            case WaitKind::FixedStep:
                ready = fixedPass;
                break;
            case WaitKind::NextFrame:
                ready = !fixedPass;
                break;
            case WaitKind::GameSeconds:
                ready = !fixedPass && t.time >= p.until;
                break;
            case WaitKind::RealSeconds:
                ready = !fixedPass && t.realtimeSinceStartup >= p.until;
                break;
            case WaitKind::Until:
                ready = !fixedPass && p.condition && p.condition();
                break;
            case WaitKind::None:
                ready = !fixedPass;
                break;
        }
        if (ready) Resume(e);
    }
    CleanupRoutines();
}

void Scene::CleanupRoutines() {
    std::erase_if(routines, [](const std::unique_ptr<RoutineEntry>& e) {
        if (!e->stopped || e->running) return false;
        if (e->handle) e->handle.destroy();
        return true;
    });
}

void Scene::AddDelayed(double due, DelayedCall call) {
    uint32_t slot;
    if (!freeDelayedSlots.empty()) {
        slot = freeDelayedSlots.back();
        freeDelayedSlots.pop_back();
        delayedCalls[slot] = std::move(call);
    } else {
        slot = static_cast<uint32_t>(delayedCalls.size());
        delayedCalls.push_back(std::move(call));
    }
    // Most calls are due after every waiting one: the search ends at the back.
    auto at = std::upper_bound(delayed.begin() + static_cast<std::ptrdiff_t>(delayedHead), delayed.end(), due,
                               [](double t, const DelayedKey& k) { return t < k.due; });
    delayed.insert(at, DelayedKey{due, nextDelayedOrder++, slot});
}

void Scene::Invoke(Component* owner, std::function<void()> fn, float seconds) {
    if (!fn) return;  // nothing would ever run
    AddDelayed(Time::Get().time + static_cast<double>(seconds),
               DelayedCall{Ref<Component>(owner), true, std::move(fn)});
}

void Scene::CancelInvokes(Component* owner) {
    for (size_t i = delayedHead; i < delayed.size(); ++i) {
        DelayedCall& d = delayedCalls[delayed[i].slot];
        if (d.needsOwner && d.owner.Raw() == owner) d.fn = nullptr;
    }
}

void Scene::RunDelayedCalls(double gameTime) {
    if (delayedHead == delayed.size() || delayed[delayedHead].due > gameTime) return;
    const size_t from = delayedHead;
    while (delayedHead < delayed.size() && delayed[delayedHead].due <= gameTime) ++delayedHead;
    std::sort(delayed.begin() + static_cast<std::ptrdiff_t>(from),
              delayed.begin() + static_cast<std::ptrdiff_t>(delayedHead),
              [](const DelayedKey& x, const DelayedKey& y) { return x.order < y.order; });
    // Taken out of their slots before any runs: calls added by a call wait for the next pass, so a call
    // that re-invokes itself at 0 s cannot spin.
    Scratch<DelayedCall> due(spareDue);
    for (size_t i = from; i < delayedHead; ++i) {
        DelayedCall& d = delayedCalls[delayed[i].slot];
        if (d.fn) due->push_back(std::move(d));
        d = DelayedCall{};
        freeDelayedSlots.push_back(delayed[i].slot);
    }
    if (delayedHead * 2 > delayed.size()) {
        delayed.erase(delayed.begin(), delayed.begin() + static_cast<std::ptrdiff_t>(delayedHead));
        delayedHead = 0;
    }
    for (auto& d : *due) {
        if (d.needsOwner && !d.owner) continue;
        d.fn();
    }
}

void Scene::Destroy(GameObject* object, float delay) {
    if (!object || object->destroyed) return;
    if (delay > 0) {
        Ref<GameObject> ref(object);
        // The handle alone fits in the function's own storage: no allocation per timed destroy.
        AddDelayed(Time::Get().time + static_cast<double>(delay),
                   DelayedCall{{}, false, [ref] {
                                   if (ref && ref->scene()) ref->scene()->Destroy(ref.Get());
                               }});
        return;
    }
    destroyQueue.emplace_back(object);
}

void Scene::Destroy(Component* component) {
    if (!component || component->destroyed) return;
    component->destroyed = true;
    componentDestroyQueue.push_back(component);
    startsDue = true;
}

void Scene::MarkDestroyed(GameObject& o, std::vector<GameObject*>& doomed) {
    if (!o.destroyed && o.ownerScene == this) doomed.push_back(&o);
    o.destroyed = true;
    for (Transform* k : o.transform.children()) MarkDestroyed(k->gameObject(), doomed);
}

void Scene::FlushDestroyed() {
    while (!destroyQueue.empty() || !componentDestroyQueue.empty()) {
        startsDue = true;  // waiting components may be among the freed
        // The working lists are taken, not shared: an OnDestroy that flushes again gets empty ones.
        Scratch<Component*> comps(spareComponentQueue);
        comps->swap(componentDestroyQueue);
        for (Component* c : *comps) {
            if (c->enableDone) DisableComponent(c);
            StopAllRoutines(c);
            if (c->awakeDone) c->OnDestroy();
            LearnHooks(c);
            RemoveFromTypeList(c);
            auto& v = c->owner->components;
            std::erase_if(v, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }

        Scratch<Ref<GameObject>> queue(spareDestroyQueue);
        queue->swap(destroyQueue);
        Scratch<GameObject*> roots(spareRoots), doomed(spareDoomed);
        for (auto& ref : *queue) {
            GameObject* o = ref.Get();
            if (!o) continue;
            if (std::find(roots->begin(), roots->end(), o) != roots->end()) continue;
            roots->push_back(o);
        }
        // The doomed are gathered from the marked subtrees rather than by a walk over every object of the
        // scene, and put in scene order, the order they are told and freed in.
        for (GameObject* o : *roots) {
            MarkDestroyed(*o, *doomed);
            if (o->lifecycleActive) Deactivate(*o);
        }
        std::sort(doomed->begin(), doomed->end(),
                  [](const GameObject* a, const GameObject* b) { return a->sceneOrder < b->sceneOrder; });
        // OnDestroy for the whole subtrees, then free them.
        for (GameObject* o : *doomed)
            for (size_t i = 0; i < o->components.size(); ++i) {
                Component* c = o->components[i].get();
                StopAllRoutines(c);
                if (c->awakeDone && !c->destroyed) {
                    c->destroyed = true;
                    c->OnDestroy();
                }
            }
        for (GameObject* o : *doomed) {
            Transform* p = o->transform.parent();
            if (p && !p->gameObject().destroyed) std::erase(p->kids, &o->transform);
        }
        CleanupRoutines();
        RemoveDoomedFromTypeLists(*doomed);
        // Pending starts and live entries of doomed components are gone with them. The object list is in
        // scene order too, so nothing before the first doomed object needs looking at.
        if (!doomed->empty()) {
            auto at = std::lower_bound(
                objects.begin(), objects.end(), doomed->front()->sceneOrder,
                [](const std::unique_ptr<GameObject>& o, uint64_t order) { return o->sceneOrder < order; });
            objects.erase(std::remove_if(at, objects.end(),
                                         [](const std::unique_ptr<GameObject>& o) { return o->destroyed; }),
                          objects.end());
        }
        CompactLive();
    }
}

void Scene::ClearForLoad() {
    for (auto& o : objects)
        if (!o->transform.parent() && !o->persistent) Destroy(o.get());
    FlushDestroyed();
}

bool Scene::DontDestroyOnLoad(GameObject* object) {
    if (!object) return false;
    GameObject& root = object->transform.root()->gameObject();
    if (root.persistent) return true;
    for (auto& o : objects)
        if (o.get() != &root && o->persistent && !o->destroyed && o->name == root.name) {
            Destroy(&root);
            return false;
        }
    root.persistent = true;
    return true;
}

// ---- Components by type -------------------------------------------------------------------------

bool Scene::SceneBefore(const Component* a, const Component* b) {
    uint64_t oa = a->owner->sceneOrder, ob = b->owner->sceneOrder;
    return oa != ob ? oa < ob : a->attachOrder < b->attachOrder;
}

void Scene::AddToTypeList(Component* c) {
    uint32_t type = c->TypeId();
    if (type >= byType.size()) byType.resize(type + 1);
    // Before it is first enabled: it joins only the per-frame lists of hooks its type has.
    if (type < typeNoHooks.size()) c->noHooks |= typeNoHooks[type];
    TypeList& list = byType[type];
    if (list.items.empty()) ++typeSetVersion;
    auto at = std::upper_bound(list.items.begin(), list.items.end(), c, SceneBefore);
    list.items.insert(at, c);
    ++list.version;
}

void Scene::RemoveDoomedFromTypeLists(const std::vector<GameObject*>& doomed) {
    // Each type's first doomed component in scene order: its list needs looking at from there on.
    Scratch<uint32_t> types(spareTypes);
    for (GameObject* o : doomed)
        for (auto& ptr : o->components) {
            Component* c = ptr.get();
            LearnHooks(c);
            const uint32_t type = c->TypeId();
            if (type >= byType.size()) continue;
            TypeList& list = byType[type];
            if (!list.firstDoomed) {
                list.firstDoomed = c;
                types->push_back(type);
            } else if (SceneBefore(c, list.firstDoomed)) {
                list.firstDoomed = c;
            }
        }
    for (uint32_t type : *types) {
        TypeList& list = byType[type];
        auto at = std::lower_bound(list.items.begin(), list.items.end(), list.firstDoomed, SceneBefore);
        list.firstDoomed = nullptr;
        // Everyone in the list from there whose object is marked goes in this pass.
        list.items.erase(
            std::remove_if(at, list.items.end(), [](const Component* c) { return c->owner->destroyed; }),
            list.items.end());
        ++list.version;
    }
}

void Scene::RemoveFromTypeList(Component* c) {
    uint32_t type = c->TypeId();
    if (type >= byType.size()) return;
    TypeList& list = byType[type];
    auto at = std::lower_bound(list.items.begin(), list.items.end(), c, SceneBefore);
    if (at == list.items.end() || *at != c) return;
    list.items.erase(at);
    ++list.version;
}

const std::vector<Component*>& Scene::OfType(uint32_t query, bool (*isA)(Component*)) const {
    static const std::vector<Component*> none;
    if (query >= queries.size()) queries.resize(query + 1);
    QueryCache& q = queries[query];
    if (q.typeSetSeen != typeSetVersion) {
        q.typeSetSeen = typeSetVersion;
        q.versionsSeen = ~0ull;
        q.types.clear();
        for (uint32_t t = 0; t < byType.size(); ++t) {
            int8_t known = TypeIndex::Answer(query, t);
            if (known < 0 && !byType[t].items.empty()) known = isA(byType[t].items.front()) ? 1 : 0;
            if (known > 0) q.types.push_back(t);
        }
    }
    if (q.types.empty()) return none;
    if (q.types.size() == 1) return byType[q.types.front()].items;
    uint64_t versions = 0;
    for (uint32_t t : q.types) versions += byType[t].version;  // versions only grow: a sum tells a change
    if (versions != q.versionsSeen) {
        q.versionsSeen = versions;
        q.merged.clear();
        for (uint32_t t : q.types)
            q.merged.insert(q.merged.end(), byType[t].items.begin(), byType[t].items.end());
        std::sort(q.merged.begin(), q.merged.end(), SceneBefore);
    }
    return q.merged;
}

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects)
        if (!o->transform.parent() && !o->destroyed) out.push_back(o.get());
    return out;
}

GameObject* Scene::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (auto& o : objects) {
        if (o->transform.parent() || o->destroyed || o->name != first) continue;
        if (slash == std::string::npos) return o.get();
        if (Transform* t = o->transform.Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

}  // namespace rf
