/*
 * Converts screen points to a rectangle's local units, and hit tests in screen space, where
 * mirrored axes are put in order first.
 */
#include "platform/ui/RectLayout.h"

#include <algorithm>
#include <cmath>

namespace rf {

// Undoes ToScreen: offset 100 and scale 2 take screen x 130 to 15. On false, local is left
// untouched.
bool RectLayout::ToLocal(Vec2 screen, Vec2& local) const {
    if (!valid || std::fabs(scale.x) < 1e-9f || std::fabs(scale.y) < 1e-9f) return false;
    local = {(screen.x - offset.x) / scale.x, (screen.y - offset.y) / scale.y};
    return true;
}

void RectLayout::ScreenBounds(Vec2& lo, Vec2& hi) const {
    Vec2 a = ToScreen(min), b = ToScreen(max);
    lo = {std::min(a.x, b.x), std::min(a.y, b.y)};
    hi = {std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool RectLayout::Contains(Vec2 screen) const {
    if (!valid) return false;
    Vec2 lo, hi;
    ScreenBounds(lo, hi);
    return screen.x >= lo.x && screen.x <= hi.x && screen.y >= lo.y && screen.y <= hi.y;
}

}  // namespace rf
