#pragma once
// One world-space segment of the debug overlay (collider outlines, joint anchors, contact normals).
// Engine maths only, so the physics adapter can fill these without knowing the renderer.
#include "engine/Math.h"

namespace rf {

struct DebugLine {
    Vec3 a, b;
    Color color;
};

}  // namespace rf
