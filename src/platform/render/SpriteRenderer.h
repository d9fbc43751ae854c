#pragma once
// A picture facing the camera. Its size is in world units times the transform's scale; a negative scale
// on x or y mirrors it, and the object's rotation about the view axis turns it.
#include <memory>

#include "engine/Math.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace rf {

class SpriteRenderer : public Renderer {
  public:
    /// Null draws a plain rectangle of `color`.
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    Vec2 size{1, 1};

    void Draw(DrawList& list, const ViewMapping& view, float alpha) override;
};

/// Corners of a camera-facing quad for an object (centre, signed half sizes in world units).
struct Billboard {
    Vec2 centre, axisX, axisY;  // screen pixels; axes are half extents
    static Billboard For(const Transform& t, Vec2 size, const ViewMapping& view);
};

}  // namespace rf
