#pragma once
// A polyline of constant width with round caps and joins (a disc at every point), coloured from
// startColor at the first point to endColor at the last by distance along the line. An outline, when
// set, is the same line wider in its own colour one sorting order below, so every line of a figure
// drawn this way sits inside one dark edge and reads on any background.
#include <functional>
#include <vector>

#include "engine/Math.h"
#include "platform/render/Renderer.h"

namespace rf {

class LineRenderer : public Renderer {
  public:
    std::vector<Vec3> positions;
    /// True: positions are world points; false: local points of this object's transform.
    bool useWorldSpace = true;
    /// World units.
    float width = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    /// World units added on each side for the outline; 0 draws none.
    float outlineWidth = 0;
    Color outlineColor{0.06f, 0.06f, 0.09f, 1};

    /// Fills the points just before they are drawn or read. A line that follows moving objects sets this
    /// rather than copying their positions every frame: a headless run draws almost none of its frames.
    std::function<void(LineRenderer&)> pointSource;

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int n) { positions.resize(n < 0 ? 0 : n); }
    void SetPosition(int i, Vec3 p);
    /// The point as drawn now (after the point source, if any, filled it).
    Vec3 GetPosition(int i);

    void Draw(DrawList& list, const ViewMapping& view, float alpha) override;

  private:
    /// The round-capped strip of half width `r` (pixels) through `pts`, coloured by distance along it.
    static void Strip(DrawList& list, const std::vector<Vec2>& pts, float r,
                      const std::function<Color(float)>& colorAt);
};

}  // namespace rf
