/*
 * Draws a sprite as one quad that faces the camera. Billboard::For projects the object's centre
 * and turns its size, scale and roll into two half-extent vectors in screen pixels; Draw adds and
 * subtracts them to get the corners and queues the quad under its layer, order and depth.
 */
#include "platform/render/SpriteRenderer.h"

#include <cmath>

#include "engine/Transform.h"
#include "platform/render/DrawList.h"
#include "platform/render/ViewMapping.h"

namespace rf {

Billboard Billboard::For(const Transform& t, Vec2 size, const ViewMapping& view) {
    Billboard b;
    b.centre = view.WorldToScreen(t.position());
    Vec3 s = t.lossyScale();
    float k = view.PixelsPerUnit();
    // The roll on screen comes from where the object's up axis points; an up along the view axis keeps it
    // upright.
    Vec2 up = view.DirectionToScreen(t.up());
    float len = up.Magnitude();
    // Normalised because DirectionToScreen returns pixels per unit, not a unit vector; the
    // threshold avoids dividing by almost zero.
    Vec2 u = len > 1e-4f ? up / len : Vec2{0, 1};
    // `u` turned a quarter clockwise: up (0, 1) gives right (1, 0).
    Vec2 r{u.y, -u.x};
    // With 108 pixels per unit, size 2 x 1 and scale 1, axisX is 108 px long and axisY 54. A
    // negative scale reverses its axis, which swaps the corners and mirrors the picture.
    b.axisX = r * (size.x * 0.5f * s.x * k);
    b.axisY = u * (size.y * 0.5f * std::fabs(s.y) * k) * (s.y < 0 ? -1.0f : 1.0f);
    return b;
}

void SpriteRenderer::Draw(DrawList& list, const ViewMapping& view, float alpha) {
    Billboard b = Billboard::For(transform(), size, view);
    Color c = color;
    c.a *= alpha;
    // Leaves before Begin, so an invisible sprite adds nothing to the list.
    if (c.a <= 0) return;
    list.Begin(SortingLayerIndex(), sortingOrder, view.Depth(transform().position()), sprite.get());
    Vec2 p0 = b.centre - b.axisX - b.axisY, p1 = b.centre + b.axisX - b.axisY;
    Vec2 p2 = b.centre + b.axisX + b.axisY, p3 = b.centre - b.axisX + b.axisY;
    list.Quad(p0, p1, p2, p3, c);
}

}  // namespace rf
