#pragma once
// A turret whose beam hurts: it shoots from its start point directly away from the turret's centre and
// hurts whatever body part it crosses every frame (the health lets it land at most every 0.1 s).
// A turret whose start point sits on its centre has no direction and casts nothing.
#include "weapons/LaserBeam.h"
#include "weapons/WeaponTuning.h"

namespace rf {

class LaserTurret : public LaserBeam {
  public:
    /// Damage per frame on a body part in the beam.
    float damage = tune::weapons::kTurretDamage;

    void Update() override;

  protected:
    void PlaceMissedEnd(Transform& end) override;
};

}  // namespace rf
