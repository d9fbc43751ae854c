#pragma once
// The punch drill: a second stickman stands at punch range in front of the drill's stickman, held still
// as a punching bag, and the drill's stickman holds attack for ten seconds, aimed at the other's main body
// every physics step as the player controller aims. Measures punches thrown, punches that landed, hits
// and damage dealt.
//
//   ragfight --headless --drill punch --seed 3
//   {"drill":"punch","seed":3,"punches":20,"landed":17,"hits":17,"damage":...,"landedFraction":0.85}
#include <nlohmann/json.hpp>

namespace rf {

class DrillArena;
class Runtime;

class PunchDrill {
  public:
    /// Seconds attack is held.
    static constexpr float kHoldSeconds = 10;
    /// Distance between the two stickmen's feet at the start.
    static constexpr float kRange = 1.1f;

    /// Runs the drill on the arena's (settled) stickman; false with `error` when the target cannot be made.
    static bool Run(DrillArena& arena, Runtime& runtime, nlohmann::json& out, std::string& error);
};

}  // namespace rf
