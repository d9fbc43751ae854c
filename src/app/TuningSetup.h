#pragma once
// The tuning registry of the whole game: every folder's values, content/tuning.json and --tune.
#include <string>
#include <vector>

namespace rf {

class Assets;
class TuningRegistry;

/// Enters every folder's tuning values into `registry`.
void RegisterTuning(TuningRegistry& registry);

/// Applies tuning.json from the content (warnings for what it cannot take), then each "NAME=VALUE" of
/// --tune over it. Returns the refusal of the first assignment that cannot be taken, or empty.
std::string LoadTuning(TuningRegistry& registry, const Assets& content, const std::vector<std::string>& tunes);

}  // namespace rf
