#include "weapons/LaserTurret.h"

#include "platform/physics/Collider.h"
#include "weapons/DamageReceiver.h"

namespace rf {

void LaserTurret::Update() {
    Transform* start = startRaycastPoint.Get();
    Transform* end = endLaser.Get();
    if (!start || !end) return;
    const Vec3 origin = start->position();
    if (!Cast(origin, (origin - transform().position()).Normalized(), *end) || !hit.collider) return;
    if (DamageReceiver* part = hit.collider->gameObject().GetComponent<DamageReceiver>())
        part->TakeHit({damage, nullptr, -1, false, hit.point, rayDirection});
}

// A miss draws the beam out to a fixed length from the turret's centre, not from the start point.
void LaserTurret::PlaceMissedEnd(Transform& end) {
    end.SetPosition(transform().position() + rayDirection * tune::weapons::kTurretMissLength);
}

}  // namespace rf
