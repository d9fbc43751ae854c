#pragma once
// The start-up every headless run shares, the game's own and those of its benchmarks and tests: every
// component type registered, the content folders added, the project settings applied from them, the
// physics world hooked into the frame loop and the random source seeded. The caller owns the runtime and
// the world (and the saved-data store, which the game opens from its profile and tests keep in memory).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ProjectSettings.h"

namespace rf {

class PhysicsWorld;
class Runtime;

struct RuntimeOptions {
    /// Content folders, searched in order: the data folder first, then any a test adds.
    std::vector<std::string> content;
    /// Seed of the one random source; none leaves the source as it is.
    std::optional<uint64_t> seed;
    /// Registers the start-up scenes' types too (what a run from the start scene needs).
    bool startupTypes = false;
    /// Changes the settings loaded from the content before they apply (a benchmark's own collision layers).
    std::function<void(ProjectSettings&)> adjustSettings;
};

/// Prepares `runtime` as the options say and hooks `physics` into it.
void BuildRuntime(Runtime& runtime, PhysicsWorld& physics, const RuntimeOptions& options);

}  // namespace rf
