#pragma once
// What the drawn laser and the hurting turret share: a ray cast each frame from a start point, an end
// marker put where the ray stops, and a two-point line drawn between them.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "platform/physics/Physics.h"

namespace rf {

class LineRenderer;

class LaserBeam : public Component {
  public:
    /// The drawn beam, two points.
    Ref<LineRenderer> laserbeam;
    /// Where the beam starts.
    Ref<Transform> startRaycastPoint;
    /// Marker at the beam's end.
    Ref<Transform> endLaser;
    /// The last ray cast and its result.
    RaycastHit hit;
    bool hitSomething = false;
    float maxLaserDistance = 20;
    Vec3 rayOrigin{}, rayDirection{};

  protected:
    /// Casts from `origin` along `direction` (a zero direction casts nothing), puts the end marker at the
    /// hit or where PlaceMissedEnd says, and draws the beam. True if the ray met something.
    bool Cast(Vec3 origin, Vec3 direction, Transform& end);
    /// Where the end marker goes when the ray meets nothing.
    virtual void PlaceMissedEnd(Transform& end) = 0;
};

}  // namespace rf
