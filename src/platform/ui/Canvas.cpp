/*
 * Works out how canvas units map to screen pixels. ScaleFactor compares the screen with the
 * reference resolution and picks one scale for both axes; RootLayout divides the screen by it to
 * get the canvas size in its own units. IsRoot tells which canvases get such a layout.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace rf {

// For a 2400 x 1080 screen and a 1920 x 1080 reference, sx is 1.25 and sy is 1: Expand gives 1,
// Shrink 1.25, and an even match about 1.118. Sizes that are not positive give 1, which keeps
// RootLayout's division and the logarithms valid.
float Canvas::ScaleFactor(int width, int height) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || width <= 0 || height <= 0) return 1;
    float sx = static_cast<float>(width) / referenceResolution.x;
    float sy = static_cast<float>(height) / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(sx, sy);
        case ScreenMatchMode::Shrink:
            return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            float m = Clamp01(matchWidthOrHeight);
            return std::exp2(Lerp(std::log2(sx), std::log2(sy), m));
        }
    }
}

RectLayout Canvas::RootLayout(int width, int height) const {
    RectLayout l;
    float k = ScaleFactor(width, height);
    Vec2 size{static_cast<float>(width) / k, static_cast<float>(height) / k};
    // The rectangle is centred on its own origin, and `offset` places that origin at the middle of
    // the screen.
    l.min = size * -0.5f;
    l.max = size * 0.5f;
    l.offset = {width * 0.5f, height * 0.5f};
    l.scale = {k, k};
    l.valid = true;
    return l;
}

bool Canvas::IsRoot() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

}  // namespace rf
