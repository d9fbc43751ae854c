#pragma once
// One finger (or the mouse, as finger -1) going down, moving or lifting. Positions are screen pixels,
// origin bottom-left, y up.
#include "engine/Math.h"

namespace rf {

class Camera;

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
    static constexpr int kMouse = -1;
    int pointerId = 0;
    PointerPhase phase = PointerPhase::Down;
    Vec2 position;
    Vec2 pressPosition;  ///< where this finger went down
    Vec2 delta;          ///< movement since the last event of this finger
    /// The camera of the canvas pressed; null for screen-space canvases, the only kind we have.
    const Camera* pressEventCamera = nullptr;
};

}  // namespace rf
