#include "weapons/Laser.h"

#include "platform/render/LineRenderer.h"

namespace rf {

void Laser::Update() {
    Transform* start = startRaycastPoint.Get();
    Transform* end = endLaser.Get();
    if (!start || !end) return;
    rayOrigin = start->position();
    rayDirection = start->right().Normalized();  // zero for a degenerate axis
    hitSomething = !IsZero(rayDirection) && Physics::Raycast(rayOrigin, rayDirection, hit, maxLaserDistance);
    if (hitSomething)
        end->SetPosition(hit.point);
    else
        end->SetLocalPosition({maxLaserDistance, 0, 0});
    if (LineRenderer* beam = laserbeam.Get()) {
        beam->SetPositionCount(2);
        beam->SetPosition(0, rayOrigin);
        beam->SetPosition(1, end->position());
    }
}

}  // namespace rf
