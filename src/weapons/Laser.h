#pragma once
// A beam that only draws: from its start point along the start point's right axis to whatever it meets,
// or to its full length.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "platform/physics/Physics.h"

namespace rf {

class LineRenderer;

class Laser : public Component {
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

    void Update() override;
};

}  // namespace rf
