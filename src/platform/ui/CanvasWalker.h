#pragma once
// Visits every shown graphic of every canvas in drawing order (canvases by sorting order, then the
// hierarchy depth first), with its layout and the alpha of the AlphaGroups above it. Grids are laid out
// on the way down. Drawing and pointer hits both use this order, so what is seen on top is hit first.
#include <functional>

#include "platform/ui/RectLayout.h"

namespace rf {

class Graphic;
class Scene;

struct CanvasWalker {
    using Visit = std::function<void(Graphic& graphic, const RectLayout& layout, float alpha)>;
    static void Walk(Scene& scene, int width, int height, const Visit& visit);
};

}  // namespace rf
