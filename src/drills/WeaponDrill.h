#pragma once
// The weapon drills.
//
// shoot: every catalog weapon in turn, in the drill stickman's hand, fires at a still stickman standing 2,
// 5, 10 and 20 units away, aimed at its main body every physics step as the player controller aims. Both
// stickmen are held still, so the figures measure the weapons, not the recoil. Counts per weapon the
// projectiles fired, those that hurt the target (a grenade by its blast too), and those that crossed the
// target's body without touching it.
//
//   ragfight --headless --drill shoot --seed 1
//   {"drill":"shoot","seed":1,"weapons":{"Pistol":{"shots":48,"hits":48,"passThroughs":0,
//     "byRange":{"2":{...},...}},...}}
//
// blast: two crates stand within each other's reach beside the drill stickman; the nearer one is set off.
// Prints the crates that blew, the damage the stickman took and the largest speed any of its bodies got.
#include <string>

#include <nlohmann/json.hpp>

namespace rf {

class DrillArena;
class Runtime;

class WeaponDrill {
  public:
    static constexpr float kRanges[] = {2, 5, 10, 20};
    /// Shots asked of each weapon at each range.
    static constexpr int kShotsPerRange = 12;

    static bool Shoot(DrillArena& arena, Runtime& runtime, nlohmann::json& out, std::string& error);
    static bool Blast(DrillArena& arena, Runtime& runtime, nlohmann::json& out, std::string& error);
};

}  // namespace rf
