/*
 * Projects the points to screen pixels and draws them as discs joined by quads, once for the
 * outline if there is one and once for the line itself. Draw lets pointSource refresh the points
 * first, then measures the total length, which Strip's running distance is divided by to get the
 * colour.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>

#include "engine/Log.h"
#include "platform/render/DrawList.h"
#include "platform/render/ViewMapping.h"

namespace rf {

void LineRenderer::SetPosition(int i, Vec3 p) {
    if (i < 0 || i >= positionCount()) {
        log::Warning("line '{}': point {} is outside its {} points", name(), i, positionCount());
        return;
    }
    positions[i] = p;
}

Vec3 LineRenderer::GetPosition(int i) {
    // Runs before the range check, since the source may change the number of points.
    if (pointSource) pointSource(*this);
    return i >= 0 && i < positionCount() ? positions[i] : Vec3{};
}

void LineRenderer::Draw(DrawList& list, const ViewMapping& view, float alpha) {
    if (pointSource) pointSource(*this);
    if (positions.empty() || width <= 0) return;
    // Kept between calls so its storage is reused; cleared before each use.
    thread_local std::vector<Vec2> pts;
    pts.clear();
    Mat4 m;
    if (!useWorldSpace) m = transform().LocalToWorld();
    float depth = 0;
    for (const Vec3& p : positions) {
        Vec3 w = useWorldSpace ? p : m.MultiplyPoint(p);
        pts.push_back(view.WorldToScreen(w));
        depth += view.Depth(w);
    }
    // An item sorts by a single depth, so the line uses the mean of its points.
    depth /= static_cast<float>(positions.size());

    float total = 0;
    for (size_t i = 1; i < pts.size(); ++i) total += (pts[i] - pts[i - 1]).Magnitude();
    auto colorAt = [&](float along) {
        // A single point, or points that coincide on screen, gives a total of 0 and takes
        // startColor.
        Color c = Color::Lerp(startColor, endColor, total > 0 ? along / total : 0);
        c.a *= alpha;
        return c;
    };

    const float k = view.PixelsPerUnit();
    if (outlineWidth > 0) {
        // At least a pixel and a half, so the edge survives a far-out camera.
        float ro = width * k * 0.5f + std::max(outlineWidth * k, 1.5f);
        Color oc = outlineColor;
        oc.a *= alpha * std::max(startColor.a, endColor.a);
        list.Begin(SortingLayerIndex(), sortingOrder - 1, depth, nullptr);
        Strip(list, pts, ro, [&](float) { return oc; });
    }
    list.Begin(SortingLayerIndex(), sortingOrder, depth, nullptr);
    Strip(list, pts, width * k * 0.5f, colorAt);
}

void LineRenderer::Strip(DrawList& list, const std::vector<Vec2>& pts, float r,
                         const std::function<Color(float)>& colorAt) {
    float along = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        Color c = colorAt(along);
        list.Disc(pts[i], r, c);
        if (i + 1 == pts.size()) break;
        Vec2 d = pts[i + 1] - pts[i];
        float len = d.Magnitude();
        // Too short to divide by; the discs at both points already cover the gap.
        if (len <= 1e-4f) continue;
        // Perpendicular to the segment and r long, so the quad's edges meet the rims of the discs.
        Vec2 n = Vec2{-d.y, d.x} * (r / len);
        Color c1 = colorAt(along + len);
        uint32_t a = list.Vertex(pts[i] + n, c), b = list.Vertex(pts[i] - n, c);
        uint32_t e = list.Vertex(pts[i + 1] - n, c1), f = list.Vertex(pts[i + 1] + n, c1);
        list.Triangle(a, b, e);
        list.Triangle(a, e, f);
        along += len;
    }
}

}  // namespace rf
