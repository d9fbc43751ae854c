#pragma once
// Root of a screen-space user interface. Its units are reference pixels: the reference resolution is
// scaled to the screen so that, by default (Expand), the whole reference rectangle stays visible on any
// aspect (16:9 to 20:9 phones, 4:3 tablets): wider screens add room at the sides, taller ones above and
// below. Controls anchored to edges and corners follow the edges.
#include "engine/Component.h"
#include "engine/Math.h"
#include "platform/ui/RectLayout.h"

namespace rf {

enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

class Canvas : public Component {
  public:
    Vec2 referenceResolution{1920, 1080};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    /// MatchWidthOrHeight only: 0 follows the width, 1 the height, between blends logarithmically.
    float matchWidthOrHeight = 0.5f;
    /// Canvases draw in increasing order, later ones on top (and hit first).
    int sortingOrder = 0;

    /// Screen pixels per canvas unit on a screen of the given size.
    float ScaleFactor(int width, int height) const;
    /// The canvas rectangle: its size in canvas units, centred on the screen.
    RectLayout RootLayout(int width, int height) const;
    /// True when no Canvas is above this one (nested canvases are laid out as plain rectangles).
    bool IsRoot() const;
};

}  // namespace rf
