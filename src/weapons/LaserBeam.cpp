/*
 * Casts one ray, places the end marker by the result, and draws the line to wherever the marker
 * ended up.
 */
#include "weapons/LaserBeam.h"

#include "platform/render/LineRenderer.h"

namespace rf {

bool LaserBeam::Cast(Vec3 origin, Vec3 direction, Transform& end) {
    // Stored before the cast because PlaceMissedEnd may read them, as LaserTurret does with the
    // direction.
    rayOrigin = origin;
    rayDirection = direction;
    // A zero direction skips the raycast and leaves `hit` as it was, so check hitSomething before
    // using it.
    hitSomething = !IsZero(rayDirection) && Physics::Raycast(rayOrigin, rayDirection, hit, maxLaserDistance);
    if (hitSomething)
        end.SetPosition(hit.point);
    else
        PlaceMissedEnd(end);
    if (LineRenderer* beam = laserbeam.Get()) {
        beam->SetPositionCount(2);
        beam->SetPosition(0, rayOrigin);
        beam->SetPosition(1, end.position());
    }
    return hitSomething;
}

}  // namespace rf
