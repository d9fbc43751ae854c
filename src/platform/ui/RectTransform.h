#pragma once
// The rectangle of a UI object inside its parent's rectangle. Anchors are fractions of the parent's
// rectangle (equal anchors pin a point, different ones stretch); the pivot is the fraction of this
// rectangle that sits at the anchored position; the anchored position is the transform's local position
// (x, y), so position tweens move UI objects; the local scale scales about the pivot.
#include "engine/Component.h"
#include "engine/Math.h"
#include "platform/ui/RectLayout.h"

namespace rf {

class Camera;

class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    /// Size minus the anchors' span, in canvas units: the size itself when the anchors meet.
    Vec2 sizeDelta{100, 100};

    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    /// Size in canvas units (needs the parent's rectangle).
    Vec2 Size() const;
    void SetSize(Vec2 size);

    /// The current layout on the current Screen; invalid outside a canvas.
    RectLayout Layout() const;
    /// Screen point to a point of this rectangle's local space (pivot at 0). False when it cannot be
    /// converted (not under a canvas, or scaled to nothing).
    bool ScreenPointToLocalPoint(Vec2 screen, const Camera* camera, Vec2& local) const;
    bool ContainsScreenPoint(Vec2 screen) const { return Layout().Contains(screen); }

    /// Layout of `object` inside a parent laid out as `parent` (objects without a RectTransform stretch
    /// over their parent).
    static RectLayout Child(const GameObject& object, const RectLayout& parent);
    /// Layout of any object on the current Screen; invalid when no Canvas is above it.
    static RectLayout Of(const GameObject& object);
};

}  // namespace rf
