#pragma once
// Local calendar date and time, injectable so tests can set the day.
#include <cstdint>

namespace rf {

struct LocalDateTime {
    int year = 1970, month = 1, day = 1;  ///< month 1..12, day 1..31
    int hour = 0, minute = 0, second = 0;
    bool operator==(const LocalDateTime&) const = default;
};

class IClock {
  public:
    virtual ~IClock() = default;
    virtual LocalDateTime Now() const = 0;
};

/// The machine's local time.
class SystemClock : public IClock {
  public:
    LocalDateTime Now() const override;
};

/// A clock that reads what it was set to (tests, drills).
class FixedClock : public IClock {
  public:
    explicit FixedClock(LocalDateTime t = {}) : now(t) {}
    LocalDateTime Now() const override { return now; }
    void Set(LocalDateTime t) { now = t; }

  private:
    LocalDateTime now;
};

/// The clock the game reads; the system clock unless replaced.
IClock& Clock();
void SetClock(IClock* clock);

}  // namespace rf
