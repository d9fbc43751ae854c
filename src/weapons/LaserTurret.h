#pragma once
// A turret whose beam hurts: it shoots from its start point directly away from the turret's centre and
// hurts whatever body part it crosses every frame (the health lets it land at most every 0.1 s).
// A turret whose start point sits on its centre has no direction and casts nothing.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "platform/physics/Physics.h"
#include "weapons/WeaponTuning.h"

namespace rf {

class LineRenderer;

class LaserTurret : public Component {
  public:
    Ref<LineRenderer> laserbeam;
    Ref<Transform> startRaycastPoint;
    Ref<Transform> endLaser;
    RaycastHit hit;
    bool hitSomething = false;
    float maxLaserDistance = 20;
    Vec3 rayOrigin{}, rayDirection{};
    /// Damage per frame on a body part in the beam.
    float damage = tuning::weapons::kTurretDamage;

    void Update() override;
};

}  // namespace rf
