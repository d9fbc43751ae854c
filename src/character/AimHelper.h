#pragma once
// The aim point of a stickman, set by both controllers and followed by punches, held weapons and shots.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace rf {

class AimHelper : public Component {
  public:
    /// The point aimed at, moved by the controllers.
    Ref<Transform> aimTarget;
    /// Pivot near which a held weapon is held.
    Ref<Transform> aimPosition;
    /// Distance of the aim point in joystick aiming.
    float aimAccuracy = 1;

    /// Unit direction from this object to aimTarget; zero when they are closer than 1e-5.
    Vec3 Value() const;
    void TargetAim(Vec3 targetPosition);
    /// aimTarget's local position = unit (0, value.y, -value.x) × aimAccuracy.
    void JoystickAim(Vec2 value);
};

}  // namespace rf
