#pragma once
// Plays versus rounds unattended and as fast as the machine allows (`ragfight --simulate N --versus
// cpu,cpu,...`): the gameplay scene headless on a fresh in-memory save, the versus rules beside its match
// controller, matches one after another until N rounds are played. Prints one JSON line per round and a
// summary line; a round that wrote to the save is an error (exit 1), since versus keeps nothing.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "match/VersusMatch.h"
#include "match/VersusSeats.h"

namespace rf {

class Runtime;

class VersusSimulator {
  public:
    struct Settings {
        int rounds = 1;
        uint64_t seed = 1;
        std::vector<SeatKind> seats;
        int roundsToWin = 5;
        float frameTime = 1.0f / 60.0f;
        std::string scene = "gameplay";
    };

    /// Runs on a prepared runtime; writes the lines to `out`. Returns the process exit code.
    static int Run(Runtime& runtime, const Settings& settings, std::ostream& out);

    static std::string RoundLine(const VersusRound& r);
};

}  // namespace rf
