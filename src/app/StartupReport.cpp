/*
 * Times the start-up as a chain of stages. The constructor compares the kernel's creation time for
 * the process with the present and starts a steady clock; each Mark closes the stage since the
 * previous one, and Line adds them up.
 */
#include "app/StartupReport.h"

#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include <spdlog/fmt/fmt.h>

namespace rf {

namespace {
// Seconds since boot when this process was created, from /proc; negative where there is no /proc.
double CreatedSinceBoot() {
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t close = stat.rfind(')');  // the command name may hold spaces
    if (close == std::string::npos) return -1;
    std::istringstream rest(stat.substr(close + 2));
    std::string field;
    // The text after ") " starts at field 3, so this skips fields 3 to 21 and leaves field 22, the
    // start time in clock ticks.
    for (int i = 3; i < 22 && rest >> field; ++i) {
    }
    unsigned long long ticks = 0;
    if (!(rest >> ticks)) return -1;
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}
}  // namespace

StartupReport::StartupReport() : last(Clock::now()) {
    double created = CreatedSinceBoot();
    timespec now{};
    // The boot-time clock counts from boot as the kernel's start time does, so the two can be
    // subtracted.
    if (created >= 0 && clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
        double sinceBoot = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
        processStart = std::max(0.0, sinceBoot - created);  // the kernel counts in clock ticks (10 ms)
    }
}

void StartupReport::Mark(const std::string& name) {
    Clock::time_point now = Clock::now();
    stages.emplace_back(name, std::chrono::duration<double>(now - last).count());
    last = now;
}

// For example, 0.020 before main and stages of 0.300 and 0.100 give a total of 0.420.
std::string StartupReport::Line() const {
    double total = processStart;
    std::string parts = fmt::format("process start {:.3f}", processStart);
    for (const auto& [name, seconds] : stages) {
        total += seconds;
        parts += fmt::format(", {} {:.3f}", name, seconds);
    }
    return fmt::format("start-up to the first frame: {:.3f} s ({})", total, parts);
}

}  // namespace rf
