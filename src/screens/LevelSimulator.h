#pragma once
// Plays quick-play levels unattended and as fast as the machine allows (`ragfight --simulate N`): the
// gameplay scene runs headless with the computer on the player's side (AutoPlayer), on a fresh in-memory
// save so the player's own progress is never touched, with a seeded random source and the simulated
// advertising service. Frames have the exact fixed length, so the same seed replays the same levels.
// Prints one JSON line per level and a summary line.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace rf {

class Runtime;

/// What one simulated level came to.
struct LevelRecord {
    int level = 0;
    bool won = false;
    int waves = 0;
    /// Game seconds from "Fight!" to the death that ended each wave.
    std::vector<float> waveSeconds;
    int kills = 0;
    float damage = 0;
    int headshots = 0;
    int coins = 0;
    int playerDeaths = 0;
    int continues = 0;
    /// The level ran past the simulator's time limit and was ended as lost.
    bool stalled = false;
    // Weapons over the whole level, every stickman counted.
    int shots = 0;
    /// Weapons taken into a hand (drops picked up and weapons handed out).
    int pickups = 0;
    int explosions = 0;
    /// Deaths credited to some stickman, and of those the ones a weapon made.
    int allKills = 0;
    int armedKills = 0;
    /// Game seconds the opponents spent stuck (no headway for 5 s with their goal out of reach), summed
    /// over the opponents, and the game seconds they were alive and acting, summed the same way.
    float stuckSeconds = 0;
    float opponentSeconds = 0;
    /// Of the opponents' acting seconds, those they spent on the tops of the map's outer walls.
    float outerWallSeconds = 0;
};

/// Per weapon id over a whole run: kills it made and seconds it was held by anyone.
struct WeaponUse {
    int kills = 0;
    double heldSeconds = 0;
};

class LevelSimulator {
  public:
    struct Settings {
        int levels = 1;
        uint64_t seed = 1;
        /// Seconds per frame, of game and real time alike.
        float frameTime = 1.0f / 60.0f;
        /// Game seconds after which a level counts as stalled and is ended.
        float levelTimeLimit = 1800;
        std::string scene = "gameplay";
        /// Writes a line as each wave starts and ends, the player dies or continues, and a level ends.
        bool narrate = false;
        /// Called after every frame with its number, from 1 (a test reads the world state through it).
        std::function<void(int frame)> afterFrame;
    };

    /// Runs on a prepared runtime (every type registered, physics attached, content folder added);
    /// writes the lines to `out`. Returns the process exit code.
    static int Run(Runtime& runtime, const Settings& settings, std::ostream& out);
    /// The advertising manager the start-up scene would have made, on the simulated service's units as a
    /// remote configuration would hand them over; nothing when one is there already.
    static void EnsureAdsManager(Runtime& runtime);

    static std::string LevelLine(const LevelRecord& r);
    static std::string SummaryLine(int levels, int won, double gameSeconds, double wallSeconds);
    /// Kills per minute held for each weapon that was held at all, keyed by weapon name.
    static std::string WeaponLine(const std::map<int, WeaponUse>& use, const std::map<int, std::string>& names);
};

}  // namespace rf
