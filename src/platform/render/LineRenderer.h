#pragma once
// A polyline of constant width with round caps and joins (a disc at every point), coloured from
// startColor at the first point to endColor at the last by distance along the line.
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

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int n) { positions.resize(n < 0 ? 0 : n); }
    void SetPosition(int i, Vec3 p);
    Vec3 GetPosition(int i) const;

    void Draw(DrawList& list, const ViewMapping& view, float alpha) override;
};

}  // namespace rf
