/*
 * Puts the bar at target plus offset, unrotated, with x forced to 0.
 */
#include "character/HealthBarFollow.h"

namespace rf {

void HealthBarFollow::LateUpdate() {
    const Transform* t = target.Get();
    if (!t) return;
    Vec3 p = t->position() + offset;
    p.x = 0;
    transform().SetPositionAndRotation(p, Quat::Identity());
}

}  // namespace rf
