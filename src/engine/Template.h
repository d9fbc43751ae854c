#pragma once
// A stored object tree (the stickman, a map, a weapon) that is instantiated into scene objects.
// Template objects never run hooks; instantiating copies them through the field registry.
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Registry.h"

namespace rf {

/// A tree of objects in pre-order: the root first, every parent before its children.
using ObjectTree = std::vector<std::unique_ptr<GameObject>>;

class Template {
  public:
    /// Builds a template from its JSON object; throws LoadError naming file, object path and field.
    static std::shared_ptr<Template> FromJson(const Json& json, const std::string& file, Assets* assets);

    GameObject& Root() const { return *objects.front(); }
    const std::string& Path() const { return path; }
    /// Objects from the root to the deepest descendant (1 for a lone root).
    int Height() const { return height; }
    size_t ObjectCount() const { return objects.size(); }

  private:
    ObjectTree objects;
    std::string path;
    int height = 1;
};

/// Builds one object (and its children) from JSON into `out`, queuing references in ctx.
/// Keys: name, tag, layer (index or name), active, position, rotation (Euler degrees), scale,
/// components [{"type": ..., "enabled": ..., fields...}], children [...], and "template" to
/// place a copy of another template (with name, transform and active overridden).
GameObject* BuildObject(const Json& json, LoadContext& ctx, ObjectTree& out, Transform* parent);

/// Copies the tree under `root` (a template's or a live one) with references inside it remapped to the
/// copies and references outside it kept. The copy is outside any scene until adopted.
ObjectTree CloneTree(const GameObject& root);

/// Loads a component from {"type": ...} and attaches it to `owner`.
Component* BuildComponent(const Json& json, LoadContext& ctx, GameObject& owner);

}  // namespace rf
