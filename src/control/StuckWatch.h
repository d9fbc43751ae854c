#pragma once
// Notices a stickman that makes no headway: one that has not moved `progress` world units away from where
// it last did for control.aiStuckWindow seconds, while what it is after is out of reach. Counts the seconds of every
// such stretch (the whole stretch once it is long enough) and says when to try another way.
#include "control/ControlTuning.h"
#include "engine/Math.h"

namespace rf {

class StuckWatch {
  public:
    /// Feeds one frame; true when an escape should start now.
    bool Feed(float dt, Vec3 position, bool outOfReach, float progress);
    /// The current stretch has lasted aiStuckWindow seconds or more.
    bool Stuck() const { return since >= tune::control::kAiStuckWindow; }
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
