#pragma once
// How the simulated advertising service behaves. All times are seconds of real time, so adverts play and
// loads answer while the game is paused.
#include <cstdint>

namespace rf {

struct SimulatedAdSettings {
    float fillRate = 1;        ///< chance in [0, 1] that a load is answered with an advert
    float loadLatency = 0.5f;  ///< from a load (or a banner load) to its answer
    float advertLength = 5;    ///< how long a full-screen advert plays before it ends by itself
    float closeDelay = 0;      ///< how long after opening the close control starts accepting presses
    bool offline = false;      ///< every load fails with a network error
    uint64_t seed = 1;         ///< seeds the fill decisions, so runs and tests repeat exactly
};

}  // namespace rf
