#pragma once
// Triangles gathered for one frame, grouped into items that sort by (layer, order, depth, submission).
// Positions are screen pixels, origin bottom-left, y up. Items that share a texture after sorting are
// drawn with one call, so keep to few textures (the white square and the round particle serve most).
#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace rf {

class Sprite;

/// Same layout as the graphics library's vertex, so batches go out without conversion.
struct DrawVertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

class DrawList {
  public:
    struct Item {
        int layer = 0;
        int order = 0;
        float depth = 0;
        uint32_t seq = 0;
        const Sprite* texture = nullptr;  ///< null draws untextured (white)
        uint32_t firstVertex = 0, vertexCount = 0;
        uint32_t firstIndex = 0, indexCount = 0;
    };

    void Clear();
    /// Starts an item; every vertex and triangle until the next Begin belongs to it.
    void Begin(int layer, int order, float depth, const Sprite* texture);
    /// Index of the vertex inside the current item.
    uint32_t Vertex(Vec2 p, Color c, Vec2 uv = {0.5f, 0.5f});
    void Triangle(uint32_t a, uint32_t b, uint32_t c);
    /// Quad p0..p3 counter-clockwise from bottom-left; uv rect (u0, v0) top-left to (u1, v1) bottom-right.
    void Quad(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, Color c, Vec2 uv0 = {0, 0}, Vec2 uv1 = {1, 1});
    void Rect(Vec2 min, Vec2 max, Color c, Vec2 uv0 = {0, 0}, Vec2 uv1 = {1, 1});
    /// A filled disc as a fan; segments follow the radius so small dots stay cheap.
    void Disc(Vec2 centre, float radius, Color c);
    /// Sorts items by layer, order, depth (far first) and submission.
    void Sort();

    const std::vector<Item>& Items() const { return items; }
    const std::vector<DrawVertex>& Vertices() const { return vertices; }
    const std::vector<int>& Indices() const { return indices; }
    /// Sorting aside, items keep the order they were begun in (the UI relies on it).
    bool Empty() const { return items.empty(); }

  private:
    Item& Current();
    std::vector<Item> items;
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;  // relative to the item's first vertex
    uint32_t nextSeq = 0;
};

}  // namespace rf
