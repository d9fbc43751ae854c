#pragma once
// The command line of the ragfight binary.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "match/VersusSeats.h"

namespace rf {

struct Options {
    bool headless = false;
    std::string scene;  ///< scene to load instead of the start scene
    int frames = -1;    ///< frames to run; -1 runs until quit
    uint64_t seed = 1;
    std::string profile;     ///< folder of the preference database and log
    std::string data;        ///< content folder
    std::string screenshot;  ///< PNG written after the last frame
    bool play = false;
    bool autoplay = false;
    int simulate = 0;
    std::string drill;
    bool debugDraw = false;
    std::string configUrl;
    bool fullscreen = false;
    std::string uiScript;  ///< commands that drive the screens
    /// Window size, and the size of a headless screenshot, in pixels.
    int width = 1280, height = 720;
    bool sizeGiven = false;
    /// "NAME=VALUE" tuning overrides for this run, in order (over content/tuning.json).
    std::vector<std::string> tunes;
    bool tuneList = false;  ///< print every tuning value, then exit
    /// Seats of a versus match (--versus); empty for quick play.
    std::vector<SeatKind> versus;
    /// Rounds a seat needs to win a versus match.
    int firstTo = 5;
};

/// Parses argv; returns the exit code when the program should stop at once (--help, errors).
std::optional<int> ParseOptions(int argc, char** argv, Options& out);

}  // namespace rf
