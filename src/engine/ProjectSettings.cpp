/*
 * Builds the project's settings by laying a JSON file over built-in defaults. Load starts from a
 * default object, reads layer names, then walks the remaining keys, each inside a guard that turns
 * a LoadError into a log line and lets the next key go on. The number and layer helpers either
 * return a usable value or signal failure, so a setting is normally assigned only after its value
 * has passed. The time scale limits are compared with each other last, once both are known.
 */
#include "engine/ProjectSettings.h"

#include <algorithm>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Registry.h"

namespace rf {

ProjectSettings::ProjectSettings() {
    // Every bit set means that all layers collide until a pair is cleared.
    collisionMatrix.fill(0xFFFFFFFFu);
    layerNames[0] = "Default";
    layerNames[2] = "Ignore Raycast";
}

ProjectSettings& ProjectSettings::Current() {
    // Created with the defaults on first use; Load returns a separate object and leaves this one
    // alone.
    static ProjectSettings s;
    return s;
}

// Writes the bit in both rows to keep the matrix symmetric, so LayersCollide gives the same answer
// in either order. Both indices must be in 0..31, as they serve as array index and shift count.
void ProjectSettings::SetLayersCollide(int a, int b, bool collide) {
    if (collide) {
        collisionMatrix[a] |= 1u << b;
        collisionMatrix[b] |= 1u << a;
    } else {
        collisionMatrix[a] &= ~(1u << b);
        collisionMatrix[b] &= ~(1u << a);
    }
}

// Unnamed layers hold an empty string, so an empty name is refused instead of matching the first
// of them. When two layers share a name, the lower index wins.
int ProjectSettings::LayerIndex(const std::string& name) const {
    for (int i = 0; i < 32; ++i)
        if (!name.empty() && layerNames[i] == name) return i;
    return -1;
}

namespace {

/// Range of a number setting; a value outside it is reported and the setting keeps its default.
struct NumberRange {
    float lo, hi;
    const char* unit;
};

constexpr NumberRange kPhysicsStep{0.001f, 0.1f, "s"};
constexpr NumberRange kGravityAxis{-100.0f, 100.0f, "m/s²"};
constexpr NumberRange kFrameRate{1, 1000, "frames/s"};
constexpr NumberRange kTimeScale{0, 100, ""};

// Both ends of the range are allowed. Callers assign the result, so a failure thrown from here
// leaves their setting at its default.
float RangedNumber(const Json& v, LoadContext& ctx, NumberRange r) {
    float x = JsonNumber(v, ctx);
    if (x < r.lo || x > r.hi)
        ctx.Fail(fmt::format("{} is outside {}..{}{}{}", JsonBrief(v), r.lo, r.hi, *r.unit ? " " : "", r.unit));
    return x;
}

// Accepts a layer name or an integer from 0 to 31; anything else, such as 32, 2.5 or an unknown
// name, gives -1 for the caller to report.
int LayerOf(const ProjectSettings& s, const Json& v) {
    if (v.is_string()) return s.LayerIndex(v.get<std::string>());
    if (v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() <= 31)
        return static_cast<int>(v.get<int64_t>());
    return -1;
}

}  // namespace

ProjectSettings ProjectSettings::Load(Assets& assets, const std::string& path) {
    ProjectSettings s;
    const ProjectSettings defaults;
    LoadContext ctx;
    ctx.file = path;
    Json j;
    try {
        j = assets.LoadJson(path);
        if (!j.is_object()) ctx.Fail("expected an object of settings");
    } catch (const std::exception& e) {
        // With no usable object there is nothing to keep setting by setting, so the whole result
        // is the defaults.
        log::Error("project settings: {}; using the defaults", e.what());
        return ProjectSettings();
    }
    // One bad setting (or one bad entry of a list) is reported and falls back alone; the rest are kept.
    auto each = [&](const std::string& field, auto&& read) {
        ctx.field = field;
        try {
            read();
        } catch (const LoadError& e) {
            log::Error("project settings: {}; using its default", e.what());
        }
    };
    // Layer names first: the collision pairs may name them.
    if (auto it = j.find("layers"); it != j.end()) {
        if (!it->is_object())
            each("layers", [&] { ctx.Fail("expected an object of layer index to name"); });
        else
            for (auto& [index, name] : it->items())
                each("layers." + index, [&, &index = index, &name = name] {
                    int i = -1;
                    // Allowing at most two characters, all digits, means stoi can neither throw
                    // nor overflow: "07" gives 7, while "-1" and "007" leave i at -1 and are
                    // rejected below.
                    if (!index.empty() && index.size() <= 2 && std::all_of(index.begin(), index.end(), [](char c) { return c >= '0' && c <= '9'; }))
                        i = std::stoi(index);
                    if (i < 0 || i > 31 || !name.is_string()) ctx.Fail("a layer is 0..31 with a name");
                    s.layerNames[i] = name.get<std::string>();
                });
    }
    for (auto& [key, v] : j.items()) {
        if (key == "physicsStep")
            each(key, [&, &v = v] { s.physicsStep = RangedNumber(v, ctx, kPhysicsStep); });
        else if (key == "gravity")
            each(key, [&, &v = v] {
                // Read into a local and stored only after all three axes pass, so one bad axis
                // cannot leave a half-changed gravity.
                Vec3 g = JsonVec3(v, ctx);
                for (float axis : {g.x, g.y, g.z})
                    if (axis < kGravityAxis.lo || axis > kGravityAxis.hi)
                        ctx.Fail(fmt::format("{} is outside {}..{} m/s² on an axis", axis, kGravityAxis.lo,
                                             kGravityAxis.hi));
                s.gravity = g;
            });
        else if (key == "targetFrameRate")
            each(key, [&, &v = v] {
                s.targetFrameRate = JsonInteger<int>(v, ctx);
                if (s.targetFrameRate < kFrameRate.lo || s.targetFrameRate > kFrameRate.hi) {
                    // The value was stored before the range check, so the default must be put back
                    // before failing: 0 is reported and the rate returns to 60.
                    s.targetFrameRate = defaults.targetFrameRate;
                    ctx.Fail(fmt::format("{} is outside {}..{} frames/s", JsonBrief(v), kFrameRate.lo, kFrameRate.hi));
                }
            });
        else if (key == "minTimeScale")
            each(key, [&, &v = v] { s.minTimeScale = RangedNumber(v, ctx, kTimeScale); });
        else if (key == "maxTimeScale")
            each(key, [&, &v = v] { s.maxTimeScale = RangedNumber(v, ctx, kTimeScale); });
        else if (key == "startScene")
            each(key, [&, &v = v] {
                std::string name;
                FieldTraits<std::string>::Load(name, v, ctx);
                // A bare name is checked as the path it stands for, "demo" as "scenes/demo.json",
                // but the setting keeps the name as written.
                std::string file = name.ends_with(".json") ? name : "scenes/" + name + ".json";
                if (name.empty() || !IsSafeAssetPath(file)) ctx.Fail("'" + name + "' is not a scene name");
                s.startScene = name;
            });
        else if (key == "configUrl")
            // Checked where it is fetched: only https, or http on this machine.
            each(key, [&, &v = v] { FieldTraits<std::string>::Load(s.configUrl, v, ctx); });
        else if (key == "layers")
            continue;  // read first, above
        else if (key == "ignoreCollisions") {
            // Pairs of layers (index or name) that do not collide: [[9, 9], ["Weapon", "Ragdoll"]].
            if (!v.is_array()) {
                each(key, [&] { ctx.Fail("expected a list of layer pairs"); });
                continue;
            }
            for (size_t i = 0; i < v.size(); ++i)
                each(key + "[" + std::to_string(i) + "]", [&, &pair = v[i]] {
                    if (!pair.is_array() || pair.size() != 2) ctx.Fail("expected a pair of layers");
                    // Names resolve against the layers just read from this file, as well as the
                    // built-in ones it did not rename.
                    int a = LayerOf(s, pair[0]), b = LayerOf(s, pair[1]);
                    if (a < 0 || b < 0) ctx.Fail("unknown layer " + JsonBrief(pair[a < 0 ? 0 : 1]));
                    s.SetLayersCollide(a, b, false);
                });
        } else {
            // A misspelt key is reported here and does not stop the others.
            each(key, [&] { ctx.Fail("unknown setting"); });
        }
    }
    // Checked after the loop because keys come in any order and one limit alone can cross the
    // other's default: a minTimeScale of 20 is within 0..100 but above the default maximum of 10.
    if (s.minTimeScale > s.maxTimeScale) {
        ctx.field = "minTimeScale";
        log::Error("project settings: {}: minTimeScale {} is above maxTimeScale {}; using the defaults of both",
                   path, s.minTimeScale, s.maxTimeScale);
        s.minTimeScale = defaults.minTimeScale;
        s.maxTimeScale = defaults.maxTimeScale;
    }
    return s;
}

}  // namespace rf
