#pragma once
// Notices a stickman that makes no headway: one that has not moved `progress` world units away from where
// it last did for kWindow seconds, while what it is after is out of reach. Counts the seconds of every
// such stretch (the whole stretch once it is long enough) and says when to try another way.
#include "engine/Math.h"

namespace rf {

class StuckWatch {
  public:
    /// Seconds without headway that make a stretch stuck.
    static constexpr float kWindow = 5;
    /// Seconds between two escape attempts in one stuck stretch.
    static constexpr float kRetry = 2.5f;

    /// Feeds one frame; true when an escape should start now.
    bool Feed(float dt, Vec3 position, bool outOfReach, float progress);
    /// The current stretch has lasted kWindow seconds or more.
    bool Stuck() const { return since >= kWindow; }
    /// Seconds spent in stuck stretches so far.
    float StuckSeconds() const { return total; }
    /// Forgets the stretch (a respawn); the total stays.
    void Restart();

  private:
    Vec3 anchor{};
    bool anchored = false;
    bool counted = false;
    float since = 0;
    float sinceEscape = 0;
    float total = 0;
};

}  // namespace rf
