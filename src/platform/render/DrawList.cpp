/*
 * Collects shapes into shared vertex and index arrays, with each item recording the ranges it
 * owns. Begin opens an item, and Vertex and Triangle append to the latest one, so an item must be
 * filled before the next Begin. Sort reorders only the items, which leaves their ranges valid;
 * sort once the shapes are in, since afterwards the last item need not be the newest.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace rf {

// Adding 0.5 rounds to nearest: 0.5 becomes 127.5, then 128.
static uint8_t Channel(float v) {
    return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f);
}

void DrawList::Clear() {
    items.clear();
    vertices.clear();
    indices.clear();
    nextSeq = 0;
}

void DrawList::Begin(int layer, int order, float depth, const Sprite* texture) {
    Item it;
    it.layer = layer;
    it.order = order;
    it.depth = depth;
    it.seq = nextSeq++;
    it.texture = texture;
    it.firstVertex = static_cast<uint32_t>(vertices.size());
    it.firstIndex = static_cast<uint32_t>(indices.size());
    items.push_back(it);
}

// Opens a default item when a shape comes before any Begin. The reference holds only until the
// next Begin, which may move the items.
DrawList::Item& DrawList::Current() {
    if (items.empty()) Begin(0, 0, 0, nullptr);
    return items.back();
}

uint32_t DrawList::Vertex(Vec2 p, Color c, Vec2 uv) {
    Item& it = Current();
    vertices.push_back({p.x, p.y, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a), uv.x, uv.y});
    return it.vertexCount++;
}

void DrawList::Triangle(uint32_t a, uint32_t b, uint32_t c) {
    Item& it = Current();
    indices.push_back(static_cast<int>(a));
    indices.push_back(static_cast<int>(b));
    indices.push_back(static_cast<int>(c));
    it.indexCount += 3;
}

void DrawList::Quad(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, Color c, Vec2 uv0, Vec2 uv1) {
    // The bottom corners take uv1.y because v grows downwards while screen y grows upwards.
    uint32_t a = Vertex(p0, c, {uv0.x, uv1.y});
    uint32_t b = Vertex(p1, c, {uv1.x, uv1.y});
    uint32_t d = Vertex(p2, c, {uv1.x, uv0.y});
    uint32_t e = Vertex(p3, c, {uv0.x, uv0.y});
    Triangle(a, b, d);
    Triangle(a, d, e);
}

void DrawList::Rect(Vec2 min, Vec2 max, Color c, Vec2 uv0, Vec2 uv1) {
    Quad(min, {max.x, min.y}, max, {min.x, max.y}, c, uv0, uv1);
}

void DrawList::Disc(Vec2 centre, float radius, Color c) {
    if (radius <= 0) return;
    // Radius 4 gives 6, raised to 8; radius 20 gives 30; from 27 up it stays at 40.
    int segments = std::clamp(static_cast<int>(radius * 1.5f), 8, 40);
    uint32_t mid = Vertex(centre, c);
    uint32_t first = 0, prev = 0;
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        // The last step reuses the first rim vertex to close the ring: 8 segments take 9 vertices
        // and 8 triangles.
        uint32_t v = i == segments
                         ? first
                         : Vertex({centre.x + std::cos(a) * radius, centre.y + std::sin(a) * radius}, c);
        if (i == 0)
            first = v;
        else
            Triangle(mid, prev, v);
        prev = v;
    }
}

void DrawList::Sort() {
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        // Larger depth first, so nearer items are painted over farther ones.
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.seq < b.seq;
    });
}

}  // namespace rf
