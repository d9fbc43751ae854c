/*
 * Times how long a position stays within `progress` of an anchor; headway, or a goal back in
 * reach, moves the anchor and starts a new stretch.
 */
#include "control/StuckWatch.h"

namespace rf {

bool StuckWatch::Feed(float dt, Vec3 position, bool outOfReach, float progress) {
    if (!anchored || !outOfReach || (position - anchor).Magnitude() >= progress) {
        anchor = position;
        anchored = true;
        since = 0;
        counted = false;
        // Starts at the full retry time, so the first escape comes as soon as the window is
        // reached.
        sinceEscape = tune::control::kAiStuckRetry;
        return false;
    }
    since += dt;
    sinceEscape += dt;
    if (since < tune::control::kAiStuckWindow) return false;
    // The first stuck frame adds the whole stretch and later ones just their dt, so no time counts
    // twice.
    total += counted ? dt : since;
    counted = true;
    if (sinceEscape < tune::control::kAiStuckRetry) return false;
    sinceEscape = 0;
    return true;
}

void StuckWatch::Restart() {
    anchored = false;
    since = 0;
    counted = false;
}

}  // namespace rf
