#pragma once
// How long the way to the first frame in a window took, stage by stage, written as one line once that
// frame is on screen: process start (exec to main), then each stage main marks.
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace rf {

class StartupReport {
  public:
    StartupReport();
    /// Ends the current stage under `name` and starts the next.
    void Mark(const std::string& name);
    /// The line: total and every stage, in seconds.
    std::string Line() const;
    /// Seconds from the process's creation to this report's construction (0 where unknown).
    double ProcessStart() const { return processStart; }

  private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point last;
    double processStart = 0;
    std::vector<std::pair<std::string, double>> stages;
};

}  // namespace rf
