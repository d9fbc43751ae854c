/*
 * Turns JSON into trees of game objects, and copies such trees. FromJson hands the root to
 * BuildObject, which recurses through the children and carries one LoadContext along for the error
 * location, the nesting depth and the running object total. References are resolved once the whole
 * tree stands. CloneTree copies objects first and components second, with a map from source to
 * copy tying the passes together. BuildObject uses it to place another template inside the tree
 * being built.
 */
#include "engine/Template.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/LoadLimits.h"
#include "engine/Log.h"
#include "engine/ProjectSettings.h"

namespace rf {

// ApplyObjectKeys refuses a key missing from this list. It has no branch for "components",
// "children" and "template"; they are listed so that it passes over them, since BuildObject
// handles them itself.
static const std::vector<std::string> kObjectKeys = {
    "name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children", "template"};

static void LoadLayer(GameObject& o, const Json& v, LoadContext& ctx) {
    int layer = -1;
    // The range is tested at 64 bits before narrowing, so 4294967296 is refused instead of
    // wrapping to layer 0. Input of the wrong kind leaves -1, which the check below turns into a
    // failure.
    if (v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() <= 31)
        layer = static_cast<int>(v.get<int64_t>());
    else if (v.is_string())
        layer = ProjectSettings::Current().LayerIndex(v.get<std::string>());
    if (layer < 0 || layer > 31) ctx.Fail("layer must be 0..31 or a layer name, got " + JsonBrief(v));
    o.SetLayer(layer);
}

Component* BuildComponent(const Json& json, LoadContext& ctx, GameObject& owner) {
    if (!json.is_object() || !json.contains("type") || !json["type"].is_string())
        ctx.Fail("a component needs a \"type\"");
    std::string type = json["type"].get<std::string>();
    const TypeInfo* info = Registry::Get().Find(type);
    if (!info || !info->create) ctx.Fail("unknown component type '" + type + "'");
    std::unique_ptr<Component> c = info->create();
    // Errors inside the component's fields are reported under its type name, so the caller's field
    // is kept here and put back afterwards.
    std::string outer = ctx.field;
    ctx.field = type;
    Registry::Get().LoadFields(*info, c.get(), json, ctx, {"type", "enabled"});
    ctx.field = outer;
    if (json.contains("enabled")) {
        ctx.field = type + ".enabled";
        bool enabled = true;
        FieldTraits<bool>::Load(enabled, json["enabled"], ctx);
        ctx.field = outer;
        // The state is set before Attach, so the component joins its owner already enabled or
        // disabled as the JSON asks.
        c->SetEnabled(enabled);
    }
    return owner.Attach(std::move(c));
}

// Touches just the keys present in the JSON. A placed template therefore keeps its own name, tag,
// transform and so on wherever the placing object gives none.
static void ApplyObjectKeys(GameObject& o, const Json& json, LoadContext& ctx) {
    for (auto& [key, v] : json.items()) {
        ctx.field = key;
        if (key == "name")
            FieldTraits<std::string>::Load(o.name, v, ctx);
        else if (key == "tag")
            FieldTraits<std::string>::Load(o.tag, v, ctx);
        else if (key == "layer")
            LoadLayer(o, v, ctx);
        else if (key == "active") {
            bool a = true;
            FieldTraits<bool>::Load(a, v, ctx);
            o.SetActive(a);
        } else if (key == "position")
            o.transform.SetLocalPosition(JsonVec3(v, ctx));
        else if (key == "rotation")
            o.transform.SetLocalRotation(Quat::Euler(JsonVec3(v, ctx)));
        else if (key == "scale")
            o.transform.SetLocalScale(JsonVec3(v, ctx));
        else if (std::find(kObjectKeys.begin(), kObjectKeys.end(), key) == kObjectKeys.end())
            ctx.Fail("unknown object key");
    }
    ctx.field.clear();
}

/// Counts objects about to be added to the tree; deep or huge trees are refused before they are built,
/// since every pass over the scene walks them recursively.
static void CheckSize(LoadContext& ctx, int height, size_t objects) {
    // The depth already counts the object being added and so does its height, hence the -1: at
    // depth 3, a template of height 2 reaches level 4.
    if (ctx.depth - 1 + height > loadlimit::kMaxObjectDepth)
        ctx.Fail(fmt::format("objects nested more than {} deep", loadlimit::kMaxObjectDepth));
    // The total runs on across the whole build, and a placed template adds its full object count
    // at once.
    ctx.objectCount += objects;
    if (ctx.objectCount > loadlimit::kMaxObjects)
        ctx.Fail(fmt::format("more than {} objects", loadlimit::kMaxObjects));
}

/// Restores the object path and depth of the enclosing object when a child is done (or fails).
struct ObjectScope {
    LoadContext& ctx;
    std::string outerPath;
    // The path is copied, not referenced, because BuildObject overwrites ctx.objectPath while the
    // scope is alive.
    explicit ObjectScope(LoadContext& c) : ctx(c), outerPath(c.objectPath) { ++ctx.depth; }
    ~ObjectScope() {
        --ctx.depth;
        ctx.objectPath = outerPath;
    }
};

// The object is owned by `out`; the returned pointer stays good as `out` grows, since only the
// owning pointers move. Appending the object before recursing into its children gives the
// pre-order that ObjectTree promises.
GameObject* BuildObject(const Json& json, LoadContext& ctx, ObjectTree& out, Transform* parent) {
    ObjectScope scope(ctx);
    const std::string& outerPath = scope.outerPath;
    if (!json.is_object()) ctx.Fail("an object must be a JSON object");
    // For a placed template without a "name" this default appears just in the error path; the copy
    // keeps the template's name.
    std::string name = "GameObject";
    if (auto it = json.find("name"); it != json.end()) {
        ctx.field = "name";
        FieldTraits<std::string>::Load(name, *it, ctx);
        ctx.field.clear();
    }
    ctx.objectPath = outerPath.empty() ? name : outerPath + "/" + name;

    GameObject* o = nullptr;
    if (json.contains("template")) {
        ctx.field = "template";
        // Unlike a template field, placing one has no "none": null or any non-path is refused here.
        const Json& placed = json["template"];
        if (!placed.is_string()) ctx.Fail("expected a template path, got " + JsonBrief(placed));
        std::shared_ptr<Template> t;
        FieldTraits<std::shared_ptr<Template>>::Load(t, placed, ctx);
        if (!t) ctx.Fail("no template to place");
        CheckSize(ctx, t->Height(), t->ObjectCount());
        ObjectTree copy = CloneTree(t->Root());
        // Taken before the owners are moved into `out`, which empties `copy`. CloneTree puts the
        // root first.
        o = copy.front().get();
        for (auto& c : copy) out.push_back(std::move(c));
        if (json.contains("components") || json.contains("children"))
            ctx.Fail("a placed template takes no components or children of its own");
    } else {
        CheckSize(ctx, 1, 1);
        out.push_back(std::make_unique<GameObject>(name));
        o = out.back().get();
    }
    // Position, rotation and scale in the JSON are local values, so the parent is set without
    // keeping the world pose.
    if (parent) o->transform.SetParent(parent, false);
    ApplyObjectKeys(*o, json, ctx);

    if (json.contains("components")) {
        const Json& comps = json["components"];
        ctx.field = "components";
        if (!comps.is_array()) ctx.Fail("\"components\" must be a list");
        ctx.field.clear();
        for (auto& c : comps) BuildComponent(c, ctx, *o);
    }
    if (json.contains("children")) {
        const Json& kids = json["children"];
        ctx.field = "children";
        if (!kids.is_array()) ctx.Fail("\"children\" must be a list");
        ctx.field.clear();
        for (auto& k : kids) BuildObject(k, ctx, out, &o->transform);
    }
    ctx.field.clear();
    return o;
}

std::shared_ptr<Template> Template::FromJson(const Json& json, const std::string& file, Assets* assets) {
    auto t = std::make_shared<Template>();
    t->path = file;
    LoadContext ctx;
    ctx.file = file;
    ctx.assets = assets;
    GameObject* root = BuildObject(json, ctx, t->objects, nullptr);
    t->height = 1;
    // Measured on the finished tree by walking up from every object, so levels brought in by
    // placed templates count too. For "Hip/Torso" under the root, Torso gives 3.
    for (auto& o : t->objects) {
        int d = 1;
        for (Transform* p = o->transform.parent(); p; p = p->parent()) ++d;
        t->height = std::max(t->height, d);
    }
    // Paths are relative to the template's root: "" is the root, "Hip/Torso" a descendant.
    ctx.resolvePath = [root](const std::string& p) -> GameObject* {
        if (p.empty() || p == ".") return root;
        Transform* found = root->transform.Find(p);
        return found ? &found->gameObject() : nullptr;
    };
    ctx.objectPath.clear();
    // Runs after the build, so a reference may name an object that comes later in the JSON. It
    // needs resolvePath set first.
    ctx.ResolveRefs();
    return t;
}

static void CollectPreorder(const GameObject& o, std::vector<const GameObject*>& out) {
    out.push_back(&o);
    for (Transform* k : o.transform.children()) CollectPreorder(k->gameObject(), out);
}

ObjectTree CloneTree(const GameObject& root) {
    std::vector<const GameObject*> src;
    CollectPreorder(root, src);
    ObjectTree out;
    CloneContext ctx;
    for (const GameObject* s : src) {
        auto o = std::make_unique<GameObject>(s->name);
        o->tag = s->tag;
        o->SetLayer(s->layer());
        // Copies the object's own flag, so a child hidden merely through its parent is not itself
        // switched off in the copy.
        o->SetActive(s->activeSelf());
        o->transform.SetLocalPosition(s->transform.localPosition());
        o->transform.SetLocalRotation(s->transform.localRotation());
        o->transform.SetLocalScale(s->transform.localScale());
        // The copied root gets no parent, even when the source has one. For the others, pre-order
        // guarantees that the parent's copy is already in the map.
        if (s != &root) {
            auto* p = static_cast<GameObject*>(ctx.map.at(&s->transform.parent()->gameObject()));
            o->transform.SetParent(&p->transform, false);
        }
        ctx.map[s] = o.get();
        // Object and transform are mapped separately, so a reference to either can be redirected
        // to its copy.
        ctx.map[&s->transform] = &o->transform;
        out.push_back(std::move(o));
    }
    // Components in a second pass, so references between them can be remapped in any order.
    std::vector<std::pair<const Component*, Component*>> pairs;
    // The first pass made one copy per source in the same order, so src[i] and out[i] belong
    // together.
    for (size_t i = 0; i < src.size(); ++i)
        for (auto& c : src[i]->Components()) {
            const Component& component = *c;
            const TypeInfo* info = Registry::Get().Find(typeid(component));
            if (!info || !info->create) continue;  // code-only components are not copied
            auto copy = info->create();
            copy->SetEnabled(c->enabled());
            ctx.map[c.get()] = copy.get();
            pairs.emplace_back(c.get(), out[i]->Attach(std::move(copy)));
        }
    // Fields are copied once every component copy is in the map. The lookup cannot come back null
    // here, because types without an entry were skipped before being paired.
    for (auto& [s, d] : pairs) Registry::Get().CopyFields(*Registry::Get().Find(typeid(*s)), s, d, ctx);
    return out;
}

}  // namespace rf
