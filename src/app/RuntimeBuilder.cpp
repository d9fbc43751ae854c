/*
 * Prepares a runtime in a fixed order: types, content folders, settings, physics, seed.
 */
#include "app/RuntimeBuilder.h"

#include <memory>

#include "engine/AssetSource.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "match/GameRegistration.h"
#include "platform/physics/PhysicsWorld.h"
#include "startup/StartupTypes.h"

namespace rf {

void BuildRuntime(Runtime& runtime, PhysicsWorld& physics, const RuntimeOptions& options) {
    RegisterGameTypes(runtime.assets());
    if (options.startupTypes) RegisterStartupTypes();
    for (const std::string& folder : options.content)
        runtime.assets().AddSource(std::make_shared<FolderSource>(folder));
    // Settings are read through the asset sources, so the folders must be added first.
    ProjectSettings settings = ProjectSettings::Load(runtime.assets());
    if (options.adjustSettings) options.adjustSettings(settings);
    runtime.ApplySettings(settings);
    runtime.SetPhysics(&physics);
    // Tests whether a seed is present, not its value, so a seed of 0 is applied too.
    if (options.seed) Random::Global().Seed(*options.seed);
}

}  // namespace rf
