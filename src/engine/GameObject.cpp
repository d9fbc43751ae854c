/*
 * Keeps an object's layer, active flag and components, and tells the owning scene when visibility
 * or the component list changes.
 */
#include "engine/GameObject.h"

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace rf {

GameObject::GameObject(std::string n) : name(std::move(n)), transform(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        log::Warning("layer {} of '{}' is outside 0..31; kept {}", layer, name, layerIndex);
        return;
    }
    // Setting the same layer again leaves the counter alone, so watchers see only real changes.
    if (layer != layerIndex) ++layerChanges;
    layerIndex = layer;
}

bool GameObject::activeInHierarchy() const {
    // One inactive ancestor is enough to hide the object.
    for (const Transform* t = &transform; t; t = t->parent())
        if (!t->gameObject().active) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (active == value) return;
    active = value;
    if (ownerScene) ownerScene->RefreshActivation(*this);
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    static uint64_t attachCount = 0;
    Component* raw = c.get();
    raw->owner = this;
    raw->attachOrder = ++attachCount;
    // Called for its side effect: it caches the id now that the component is fully built. Owner
    // and order are also set before the scene hears of it.
    raw->TypeId();
    components.push_back(std::move(c));
    if (ownerScene) ownerScene->OnComponentAdded(raw);
    return raw;
}

void GameObject::OnParentChanged() {
    if (ownerScene) ownerScene->RefreshActivation(*this);
}

}  // namespace rf
