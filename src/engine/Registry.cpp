/*
 * Keeps the table of registered types and uses it to load objects from JSON and to copy them field
 * by field. LoadFields looks up each JSON key in a TypeInfo and calls that field's loader, which
 * ends in the Json helpers here or, for nested records, in LoadFields again. References are only
 * queued in the LoadContext on the way, so ResolveRefs has to run once the objects exist. Problems
 * go through LoadContext::Fail, which throws and so ends the load at the first one.
 */
#include "engine/Registry.h"

#include <cmath>
#include <limits>

namespace rf {

Registry& Registry::Get() {
    static Registry r;
    return r;
}

TypeInfo& Registry::Add(const std::string& name, std::type_index type) {
    // Each TypeInfo sits behind a unique_ptr and is reused when its name is registered again, so
    // the pointers in byType and those handed out by Find keep their address. Pointers into its
    // fields do not survive the clear.
    auto& slot = byName[name];
    if (!slot)
        slot = std::make_unique<TypeInfo>();
    else
        slot->fields.clear();  // registering again replaces the table (tests re-register)
    slot->name = name;
    slot->type = type;
    byType[type] = slot.get();
    return *slot;
}

const TypeInfo* Registry::Find(const std::string& name) const {
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::Find(std::type_index type) const {
    auto it = byType.find(type);
    return it == byType.end() ? nullptr : it->second;
}

const FieldInfo* TypeInfo::FindField(const std::string& n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

void Registry::LoadFields(const TypeInfo& info, void* object, const Json& value, LoadContext& ctx,
                          const std::vector<std::string>& skipKeys) const {
    // The context's field path grows while descending and is put back at the end: inside "stats",
    // key "hp" gives "stats.hp". The list loader adds "[2]" in the same way, so an error names the
    // full route.
    std::string outer = ctx.field;
    for (auto& [key, v] : value.items()) {
        if (std::find(skipKeys.begin(), skipKeys.end(), key) != skipKeys.end()) continue;
        ctx.field = outer.empty() ? key : outer + "." + key;
        const FieldInfo* f = info.FindField(key);
        if (!f) ctx.Fail("unknown field of " + info.name);
        f->load(object, v, ctx);
    }
    ctx.field = outer;
}

void Registry::CopyFields(const TypeInfo& info, const void* src, void* dst, const CloneContext& ctx) const {
    for (auto& f : info.fields) f.copy(src, dst, ctx);
}

void LoadContext::Fail(const std::string& problem) const {
    std::string where = file.empty() ? "(data)" : file;
    where += ": object '" + (objectPath.empty() ? std::string("/") : objectPath) + "'";
    if (!field.empty()) where += ", field '" + field + "'";
    throw LoadError(where + ": " + problem);
}

// Runs after the tree is built, because a reference may name an object that comes later in the
// file. Each assign writes through a raw pointer to its field, so the objects and lists holding
// those fields must not move or be resized before this.
void LoadContext::ResolveRefs() {
    for (auto& p : pendingRefs) {
        // Restores the place where the reference was written, so that Fail reports it and not the
        // last object built.
        objectPath = p.objectPath;
        field = p.field;
        GameObject* o = resolvePath ? resolvePath(p.path) : nullptr;
        if (!o) Fail("no object at path '" + p.path + "'");
        if (!p.assign(o)) Fail("object '" + p.path + "' has no " + p.wanted);
    }
    pendingRefs.clear();
}

std::string JsonBrief(const Json& v) {
    if (v.is_array()) return "a list";
    if (v.is_object()) return "an object";
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        // Cutting at 40 bytes can split a UTF-8 character; the replace handler makes dump
        // substitute the broken part, where the default one would throw.
        if (s.size() > 40) return Json(s.substr(0, 40)).dump(-1, ' ', false, Json::error_handler_t::replace) + "...";
    }
    return v.dump(-1, ' ', false, Json::error_handler_t::replace);
}

float JsonNumber(const Json& v, LoadContext& ctx) {
    if (v.is_number()) {
        double d = v.get<double>();
        if (!std::isfinite(d)) ctx.Fail("expected a finite number");
        // Checked as a double before narrowing: 1e39 is a finite double but does not fit a float.
        if (std::abs(d) > std::numeric_limits<float>::max()) ctx.Fail("number " + JsonBrief(v) + " is too large");
        return static_cast<float>(d);
    }
    ctx.Fail("expected a number");
}

Vec3 JsonVec3(const Json& v, LoadContext& ctx) {
    if (!v.is_array() || v.size() != 3) ctx.Fail("expected [x, y, z]");
    return {JsonNumber(v[0], ctx), JsonNumber(v[1], ctx), JsonNumber(v[2], ctx)};
}

static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Color JsonColor(const Json& v, LoadContext& ctx) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (s.size() != 7 && s.size() != 9) ctx.Fail("expected a colour like \"#rrggbb\" or \"#rrggbbaa\"");
        float c[4] = {1, 1, 1, 1};
        // Reads two hex digits per channel, starting after the '#'. "#ff8000" gives 255, 128 and
        // 0, so about 1, 0.502 and 0, and alpha keeps its preset 1. The length check above
        // guarantees that s[i + 1] exists.
        for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
            int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
            if (s[0] != '#' || hi < 0 || lo < 0) ctx.Fail("bad colour '" + s + "'");
            c[k] = (hi * 16 + lo) / 255.0f;
        }
        return {c[0], c[1], c[2], c[3]};
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4))
        return {JsonNumber(v[0], ctx), JsonNumber(v[1], ctx), JsonNumber(v[2], ctx),
                v.size() == 4 ? JsonNumber(v[3], ctx) : 1.0f};
    ctx.Fail("expected a colour: [r, g, b], [r, g, b, a] or \"#rrggbb\"");
}

// JSON has no literal for infinity, so tangents accept it as a string; times and values go
// straight to JsonNumber and must be finite.
static float TangentValue(const Json& v, LoadContext& ctx) {
    if (v.is_string() && (v.get<std::string>() == "inf" || v.get<std::string>() == "Infinity"))
        return std::numeric_limits<float>::infinity();
    return JsonNumber(v, ctx);
}

Curve JsonCurve(const Json& v, LoadContext& ctx) {
    if (v.is_number()) return Curve::Constant(JsonNumber(v, ctx));
    if (!v.is_array())
        ctx.Fail("expected a curve: a number or a list of [time, value, inTangent, outTangent]");
    std::vector<Keyframe> keys;
    for (auto& k : v) {
        Keyframe key;
        if (k.is_array() && (k.size() == 2 || k.size() == 4)) {
            key.time = JsonNumber(k[0], ctx);
            key.value = JsonNumber(k[1], ctx);
            if (k.size() == 4) {
                key.inTangent = TangentValue(k[2], ctx);
                key.outTangent = TangentValue(k[3], ctx);
            }
        } else if (k.is_object()) {
            // Members left out of an object key count as 0, so {"time": 2} is a key at time 2 with
            // value 0 and flat tangents.
            key.time = JsonNumber(k.value("time", Json(0)), ctx);
            key.value = JsonNumber(k.value("value", Json(0)), ctx);
            key.inTangent = TangentValue(k.value("inTangent", Json(0)), ctx);
            key.outTangent = TangentValue(k.value("outTangent", Json(0)), ctx);
        } else {
            ctx.Fail("a curve key is [time, value] or [time, value, inTangent, outTangent]");
        }
        keys.push_back(key);
    }
    return Curve(std::move(keys));
}

}  // namespace rf
