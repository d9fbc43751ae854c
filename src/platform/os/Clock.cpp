/*
 * Supplies local date and time through one replaceable global clock, which starts as the system
 * clock.
 */
#include "platform/os/Clock.h"

#include <ctime>

namespace rf {

LocalDateTime SystemClock::Now() const {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // tm counts years from 1900 and months from 0: 125 and 0 become 2025 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

namespace {
SystemClock gSystem;
IClock* gClock = &gSystem;
}  // namespace

IClock& Clock() {
    return *gClock;
}
void SetClock(IClock* clock) {
    // The pointer is borrowed: a replacement must outlive its use.
    gClock = clock ? clock : &gSystem;
}

}  // namespace rf
