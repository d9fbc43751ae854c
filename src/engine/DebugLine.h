#pragma once
// One world-space segment of the debug overlay (collider outlines, joint anchors, contact normals).
// Physics fills these and the renderer draws them; neither needs to know the other.
#include "engine/Math.h"

namespace rf {

struct DebugLine {
    Vec3 a, b;
    Color color;
};

}  // namespace rf
