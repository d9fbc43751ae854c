#pragma once
// Settings of the whole project, from content/settings.json: physics, layers, frame rate, time scale.
#include <array>
#include <cstdint>
#include <string>

#include "engine/Math.h"

namespace rf {

class Assets;

struct ProjectSettings {
    float physicsStep = 0.02f;
    Vec3 gravity{0, -9.81f, 0};
    int targetFrameRate = 60;
    float minTimeScale = 0, maxTimeScale = 10;
    std::string startScene = "demo";
    /// Address of the remote start-up configuration; empty for none (--config-url overrides it).
    std::string configUrl;
    std::array<std::string, 32> layerNames{};
    /// Row per layer: bit j set when layer i collides with layer j. Kept symmetric.
    std::array<uint32_t, 32> collisionMatrix{};

    ProjectSettings();
    static ProjectSettings& Current();

    /// Reads "settings.json" from the assets. Every setting has a range (ProjectSettings.cpp); a value outside
    /// it, or of the wrong kind, gets an error line and that setting alone keeps its default. A missing or
    /// unreadable file keeps all the defaults with an error line.
    static ProjectSettings Load(Assets& assets, const std::string& path = "settings.json");

    bool LayersCollide(int a, int b) const { return (collisionMatrix[a] >> b) & 1u; }
    void SetLayersCollide(int a, int b, bool collide);
    /// Layer index of a name, or -1.
    int LayerIndex(const std::string& name) const;
};

}  // namespace rf
