#pragma once
// Headless locomotion drills: one stickman on a flat map, inputs scripted through CharacterMovement, an
// exact frame time of 1/60 s, and one JSON line of measures.
//
//   ragfight --headless --drill walk --seed 3
//   {"bodyHeight":1.881,"drill":"walk","seed":3,"speedLeft":3.778,"speedRight":4.084,"uprightFraction":0.928}
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace rf {

class Runtime;

class DrillRunner {
  public:
    /// stand, walk, jump, walljump, recover, punch.
    static const std::vector<std::string>& Names();
    /// Runs drill `name` on `runtime` (content and settings already loaded; physics made when missing)
    /// and writes one JSON line to `out`. 0 when it ran, 1 when the stickman could not be set up, 2 for an
    /// unknown name. The seed sets the start tilt and push, drawn from Random::Global().
    static int Run(const std::string& name, uint64_t seed, Runtime& runtime, std::ostream& out);
};

/// The app's entry point for --drill.
int RunDrill(const std::string& name, uint64_t seed, Runtime& runtime, std::ostream& out);

}  // namespace rf
