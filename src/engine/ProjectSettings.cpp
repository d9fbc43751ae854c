#include "engine/ProjectSettings.h"

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Registry.h"

namespace rf {

ProjectSettings::ProjectSettings() {
    collisionMatrix.fill(0xFFFFFFFFu);
    layerNames[0] = "Default";
    layerNames[2] = "Ignore Raycast";
}

ProjectSettings& ProjectSettings::Current() {
    static ProjectSettings s;
    return s;
}

void ProjectSettings::SetLayersCollide(int a, int b, bool collide) {
    if (collide) {
        collisionMatrix[a] |= 1u << b;
        collisionMatrix[b] |= 1u << a;
    } else {
        collisionMatrix[a] &= ~(1u << b);
        collisionMatrix[b] &= ~(1u << a);
    }
}

int ProjectSettings::LayerIndex(const std::string& name) const {
    for (int i = 0; i < 32; ++i)
        if (!name.empty() && layerNames[i] == name) return i;
    return -1;
}

ProjectSettings ProjectSettings::Load(Assets& assets, const std::string& path) {
    ProjectSettings s;
    LoadContext ctx;
    ctx.file = path;
    try {
        Json j = assets.LoadJson(path);
        if (!j.is_object()) ctx.Fail("expected an object of settings");
        // Layer names first: the collision pairs may name them.
        if (j.contains("layers")) {
            ctx.field = "layers";
            const Json& v = j["layers"];
            if (!v.is_object()) ctx.Fail("expected an object of layer index to name");
            for (auto& [index, name] : v.items()) {
                int i = -1;
                try {
                    i = std::stoi(index);
                } catch (const std::exception&) {
                }
                if (i < 0 || i > 31 || !name.is_string())
                    ctx.Fail("layer '" + index + "' must be 0..31 with a name");
                s.layerNames[i] = name.get<std::string>();
            }
        }
        for (auto& [key, v] : j.items()) {
            ctx.field = key;
            if (key == "physicsStep") {
                s.physicsStep = JsonNumber(v, ctx);
                if (s.physicsStep <= 0) ctx.Fail("must be above 0");
            } else if (key == "gravity")
                s.gravity = JsonVec3(v, ctx);
            else if (key == "targetFrameRate")
                s.targetFrameRate = static_cast<int>(JsonNumber(v, ctx));
            else if (key == "minTimeScale")
                s.minTimeScale = JsonNumber(v, ctx);
            else if (key == "maxTimeScale")
                s.maxTimeScale = JsonNumber(v, ctx);
            else if (key == "startScene")
                FieldTraits<std::string>::Load(s.startScene, v, ctx);
            else if (key == "configUrl")
                FieldTraits<std::string>::Load(s.configUrl, v, ctx);
            else if (key == "layers") {
                continue;  // read first, above
            } else if (key == "ignoreCollisions") {
                // Pairs of layers (index or name) that do not collide: [[9, 9], ["Weapon", "Ragdoll"]].
                if (!v.is_array()) ctx.Fail("expected a list of layer pairs");
                for (auto& pair : v) {
                    if (!pair.is_array() || pair.size() != 2) ctx.Fail("expected a pair of layers");
                    int ab[2];
                    for (int k = 0; k < 2; ++k) {
                        ab[k] = pair[k].is_string() ? s.LayerIndex(pair[k].get<std::string>())
                                                    : (pair[k].is_number_integer() ? pair[k].get<int>() : -1);
                        if (ab[k] < 0 || ab[k] > 31) ctx.Fail("unknown layer " + pair[k].dump());
                    }
                    s.SetLayersCollide(ab[0], ab[1], false);
                }
            } else {
                ctx.Fail("unknown setting");
            }
        }
    } catch (const std::exception& e) {
        log::Error("project settings: {}; using the defaults", e.what());
        return ProjectSettings();
    }
    return s;
}

}  // namespace rf
