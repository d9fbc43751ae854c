#pragma once
// A node of the scene graph: name, tag, layer, active flag, a Transform and its components.
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/TypeIndex.h"

namespace rf {

class Component;
class Scene;

class GameObject : public Object {
  public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";

    Transform transform;

    int layer() const { return layerIndex; }
    /// Counts every change of any object's layer, so a system can tell cheaply that none happened.
    static uint64_t LayerChanges() { return layerChanges; }
    /// Layers are 0..31; a change reaches physics bodies at their next step.
    void SetLayer(int layer);
    bool CompareTag(const std::string& t) const { return tag == t; }

    bool activeSelf() const { return active; }
    bool activeInHierarchy() const;
    /// Shows or hides the object and its subtree, running OnEnable/OnDisable (and Awake on first show).
    void SetActive(bool value);

    /// Scene the object lives in; null for template objects that are only copied from.
    Scene* scene() const { return ownerScene; }
    bool IsDestroyed() const { return destroyed; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    /// Adds an already built component (used by the loaders).
    Component* Attach(std::unique_ptr<Component> c);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components)
            if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    /// First T on this object or below (depth first); hidden objects only when includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* k : transform.children())
            if (T* t = k->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    /// First T on this object or above.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    /// Called by Transform when the parent changes, so lifecycle follows the new hierarchy.
    void OnParentChanged();

  private:
    friend class Scene;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        for (Transform* k : transform.children()) k->gameObject().CollectInChildren(out, includeInactive);
    }

    std::vector<std::unique_ptr<Component>> components;
    Scene* ownerScene = nullptr;
    int layerIndex = 0;
    static inline uint64_t layerChanges = 0;
    bool active = true;
    bool destroyed = false;  // marked by Destroy; goes at the end of the frame
    bool awakened = false;
    bool lifecycleActive = false;  // OnEnable has run for the current showing
    bool persistent = false;       // survives scene loads
    uint64_t sceneOrder = 0;       // place in the scene's object list, which keeps adoption order
};

}  // namespace rf
