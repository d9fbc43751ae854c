#pragma once
// Seconds on the wall clock (monotonic): what network waits are measured in, since a server answers in
// wall time however fast or slow the game's own clocks run.
#include <chrono>

namespace rf {

inline double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace rf
