#include "weapons/Laser.h"

#include "platform/render/LineRenderer.h"

namespace rf {

namespace {
Vec3 UnitOrZero(Vec3 v) {
    return v.Magnitude() < 0.00001f ? Vec3{} : v.Normalized();
}
}  // namespace

void Laser::Update() {
    Transform* start = startRaycastPoint.Get();
    Transform* end = endLaser.Get();
    if (!start || !end) return;
    rayOrigin = start->position();
    rayDirection = UnitOrZero(start->right());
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
