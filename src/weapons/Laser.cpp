/*
 * Casts along the start point's right axis each frame and, on a miss, puts the end marker at full
 * length on its parent's x axis.
 */
#include "weapons/Laser.h"

namespace rf {

void Laser::Update() {
    Transform* start = startRaycastPoint.Get();
    Transform* end = endLaser.Get();
    if (!start || !end) return;
    Cast(start->position(), start->right().Normalized(), *end);  // zero for a degenerate axis
}

void Laser::PlaceMissedEnd(Transform& end) {
    end.SetLocalPosition({maxLaserDistance, 0, 0});
}

}  // namespace rf
