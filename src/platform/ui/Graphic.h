#pragma once
// Base of the UI's visible pieces (images, text). Drawn in hierarchy order: later siblings and children
// on top of earlier ones; pointer hits go to the topmost graphic with raycastTarget on.
#include "engine/Component.h"
#include "engine/Math.h"
#include "platform/ui/RectLayout.h"

namespace rf {

class DrawList;

class Graphic : public Component {
  public:
    Color color = Color::White();
    /// False lets pointers pass through to what lies below.
    bool raycastTarget = true;
    /// Multiplied into the colour by controls (a button's pressed look); not saved.
    Color tint = Color::White();

    /// Adds this graphic's triangles for its rectangle; `alpha` comes from the AlphaGroups above.
    virtual void Populate(DrawList& list, const RectLayout& rect, float alpha) = 0;

  protected:
    Color DrawColor(float alpha) const {
        Color c = color * tint;
        c.a *= alpha;
        return c;
    }
};

}  // namespace rf
