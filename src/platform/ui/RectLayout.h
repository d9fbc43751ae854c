#pragma once
// Where a UI rectangle lies on screen: its rectangle in its own units (relative to its pivot) and the
// mapping from those units to screen pixels (a scale and an offset; UI objects do not rotate).
#include "engine/Math.h"

namespace rf {

struct RectLayout {
    Vec2 min, max;      ///< the rectangle in local units, pivot at (0, 0)
    Vec2 offset{0, 0};  ///< screen position of the local origin (the pivot)
    Vec2 scale{1, 1};   ///< screen pixels per local unit, per axis (negative mirrors)
    bool valid = false;

    Vec2 ToScreen(Vec2 local) const { return {offset.x + local.x * scale.x, offset.y + local.y * scale.y}; }
    /// False when the mapping cannot be inverted (a zero scale).
    bool ToLocal(Vec2 screen, Vec2& local) const;
    Vec2 Size() const { return max - min; }
    /// Screen rectangle corners (min, max) with the mirroring undone.
    void ScreenBounds(Vec2& lo, Vec2& hi) const;
    bool Contains(Vec2 screen) const;
};

}  // namespace rf
