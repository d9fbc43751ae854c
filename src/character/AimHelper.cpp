/*
 * Turns an aim point into a direction, and moves that point for target or joystick aiming.
 */
#include "character/AimHelper.h"

namespace rf {

Vec3 AimHelper::Value() const {
    if (!aimTarget) return {};
    return (aimTarget->position() - transform().position()).Normalized();
}

void AimHelper::TargetAim(Vec3 targetPosition) {
    if (Transform* t = aimTarget.Get()) t->SetPosition(targetPosition);
}

void AimHelper::JoystickAim(Vec2 value) {
    // With aimAccuracy 2, a value of (3, 4) gives (0, 1.6, -1.2).
    if (Transform* t = aimTarget.Get())
        t->SetLocalPosition(Vec3(0, value.y, -value.x).Normalized() * aimAccuracy);
}

}  // namespace rf
