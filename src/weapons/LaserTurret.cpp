#include "weapons/LaserTurret.h"

#include "platform/physics/Collider.h"
#include "platform/render/LineRenderer.h"
#include "weapons/DamageReceiver.h"
#include "weapons/WeaponTuning.h"

namespace rf {

void LaserTurret::Update() {
    Transform* start = startRaycastPoint.Get();
    Transform* end = endLaser.Get();
    if (!start || !end) return;
    rayOrigin = start->position();
    rayDirection = (rayOrigin - transform().position()).Normalized();
    // No direction, no ray: the beam collapses onto the turret.
    hitSomething = !IsZero(rayDirection) && Physics::Raycast(rayOrigin, rayDirection, hit, maxLaserDistance);
    if (hitSomething)
        end->SetPosition(hit.point);
    else
        end->SetPosition(transform().position() + rayDirection * tuning::weapons::kTurretMissLength);
    if (LineRenderer* beam = laserbeam.Get()) {
        beam->SetPositionCount(2);
        beam->SetPosition(0, rayOrigin);
        beam->SetPosition(1, end->position());
    }
    if (hitSomething && hit.collider)
        if (DamageReceiver* part = hit.collider->gameObject().GetComponent<DamageReceiver>())
            part->TakeDamage(damage, nullptr, rayDirection);
}

}  // namespace rf
