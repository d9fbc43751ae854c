#include "control/FloorPlan.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>

#include "control/ControlTuning.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "platform/physics/BoxCollider.h"

namespace rf {

namespace {

int Towards(float v) {
    return v >= 0 ? 1 : -1;
}

/// Removes [c0, c1] from every stretch of `spans`.
void Cut(std::vector<std::pair<float, float>>& spans, float c0, float c1) {
    std::vector<std::pair<float, float>> out;
    for (const auto& [s0, s1] : spans) {
        if (c1 <= s0 || c0 >= s1) {
            out.emplace_back(s0, s1);
            continue;
        }
        if (c0 > s0) out.emplace_back(s0, c0);
        if (c1 < s1) out.emplace_back(c1, s1);
    }
    spans = std::move(out);
}

}  // namespace

std::vector<FloorPlan::Box> FloorPlan::SceneBoxes(const Scene& scene) {
    std::vector<Box> boxes;
    for (const BoxCollider* c : scene.FindObjectsOfType<BoxCollider>()) {
        if (!c->enabled() || c->attachedRigidbody()) continue;
        const GameObject& go = c->gameObject();
        if (!go.activeInHierarchy() || !go.CompareTag("Ground")) continue;
        const Transform& tr = go.transform;
        const Vec3 scale = tr.lossyScale();
        const Vec3 half{std::abs(c->size.x * scale.x) / 2, std::abs(c->size.y * scale.y) / 2,
                        std::abs(c->size.z * scale.z) / 2};
        const Vec3 centre = tr.TransformPoint(c->center);
        const Quat rot = tr.rotation();
        // The bounds of the turned box in the play plane, and the low end of its top face.
        float y0 = std::numeric_limits<float>::max(), y1 = -y0, z0 = y0, z1 = -y0, low = y0;
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner{(i & 1 ? 1.0f : -1.0f) * half.x, (i & 2 ? 1.0f : -1.0f) * half.y,
                              (i & 4 ? 1.0f : -1.0f) * half.z};
            const Vec3 p = centre + rot * corner;
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
            z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
            if (i & 2) low = std::min(low, p.y);
        }
        boxes.push_back({y0, y1, z0, z1, low < y1 - 0.01f ? low : std::numeric_limits<float>::quiet_NaN()});
    }
    return boxes;
}

void FloorPlan::Build(const std::vector<Box>& mapBoxes) {
    // Between waves the map stays put, and the same boxes make the same plan (compared bit for bit: a
    // level box's `low` is NaN).
    if (built && mapBoxes.size() == boxes.size() &&
        (boxes.empty() || std::memcmp(mapBoxes.data(), boxes.data(), boxes.size() * sizeof(Box)) == 0))
        return;
    built = true;
    boxes = mapBoxes;
    floors.clear();
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Box& b = boxes[i];
        std::vector<std::pair<float, float>> spans{{b.z0, b.z1}};
        for (size_t j = 0; j < boxes.size(); ++j) {
            const Box& o = boxes[j];
            if (j == i) continue;
            // Another box rising over this top, low enough to leave no room to stand there.
            if (o.top > b.top + tune::control::kFloorEven && o.bottom < b.top + tune::control::kFloorHeadroom)
                Cut(spans, o.z0, o.z1);
        }
        for (const auto& [s0, s1] : spans)
            if (s1 - s0 >= tune::control::kFloorMinWidth)
                floors.push_back({b.top, s0, s1, std::isnan(b.low) ? b.top : b.low});
    }

    minZ = maxZ = 0;
    for (size_t i = 0; i < floors.size(); ++i) {
        minZ = i == 0 ? floors[i].z0 : std::min(minZ, floors[i].z0);
        maxZ = i == 0 ? floors[i].z1 : std::max(maxZ, floors[i].z1);
    }
    // A narrow top at an end of the map, above some floor, is an outer wall's: up there a stickman is out of
    // everyone's reach and over the fall to the border.
    innerMinZ = minZ, innerMaxZ = maxZ;
    for (Floor& f : floors) {
        if (f.z1 - f.z0 > tune::control::kFloorWallTopWidth) continue;
        const bool atMax = f.z1 >= maxZ - tune::control::kFloorEven, atMin = f.z0 <= minZ + tune::control::kFloorEven;
        if (atMax == atMin) continue;
        const bool above = std::any_of(floors.begin(), floors.end(), [&](const Floor& g) {
            return g.top < f.top - tune::control::kFloorStepRise;
        });
        if (!above) continue;
        f.outerWall = true;
        if (atMax) innerMaxZ = std::min(innerMaxZ, f.z0);
        if (atMin) innerMinZ = std::max(innerMinZ, f.z1);
    }

    const size_t n = floors.size();
    link.assign(n * n, Edge{});
    for (size_t a = 0; a < n; ++a)
        for (size_t b = 0; b < n; ++b)
            if (a != b) link[a * n + b] = Link(static_cast<int>(a), static_cast<int>(b));

    // First hops of the shortest ways (fewest moves), one search from every floor.
    next.assign(n * n, -1);
    for (size_t a = 0; a < n; ++a) {
        std::vector<int> first(n, -1);
        std::deque<size_t> open{a};
        first[a] = static_cast<int>(a);
        while (!open.empty()) {
            const size_t u = open.front();
            open.pop_front();
            for (size_t v = 0; v < n; ++v) {
                if (first[v] >= 0 || link[u * n + v].kind == Kind::Unreachable) continue;
                first[v] = u == a ? static_cast<int>(v) : first[u];
                open.push_back(v);
            }
        }
        for (size_t b = 0; b < n; ++b)
            if (b != a) next[a * n + b] = first[b];
    }
}

FloorPlan::Edge FloorPlan::Link(int ai, int bi) const {
    const Floor& a = floors[ai];
    const Floor& b = floors[bi];
    if (b.outerWall) return {};
    const float rise = b.top - a.top;
    const float gap = std::max(b.z0 - a.z1, a.z0 - b.z1);  // below 0: the stretches overlap
    float launch = 0;
    int direction = 0;
    const float middle = (a.z0 + a.z1) / 2;
    if (rise < -tune::control::kFloorStepRise) {
        // Lower: walking off one of a's ends lands on b.
        if (LaunchFor(ai, bi, Kind::Drop, middle, middle, launch, direction)) return {Kind::Drop, 0};
        return {};
    }
    if (rise <= tune::control::kFloorJumpRise) {
        if (gap > tune::control::kFloorJumpGap) return {};
        // Level floors that overlap are one floor cut in two by something standing on it; no jump leads
        // through that.
        if (gap < 0 && rise <= tune::control::kFloorStepRise) return {};
        if (LaunchFor(ai, bi, Kind::Jump, middle, middle, launch, direction)) return {Kind::Jump, 0};
    }
    if (rise > tune::control::kFloorClimbRise) return {};
    for (int side : {1, -1})
        if (Climbable(a, b, side)) return {Kind::Climb, side};
    return {};
}

bool FloorPlan::Climbable(const Floor& a, const Floor& b, int side) const {
    const float s = static_cast<float>(side);
    const float zf = side > 0 ? a.z1 : a.z0;  // where the face stands
    // The face: boxes whose near side stands at a's end, stacked from within a jump of a up to faceTop.
    auto atFace = [&](const Box& f) {
        const float off = ((side > 0 ? f.z0 : f.z1) - zf) * s;
        return off >= -tune::control::kFloorLip - tune::control::kFloorEven && off <= tune::control::kFloorFaceGap;
    };
    float faceTop = -std::numeric_limits<float>::max();
    for (const Box& f : boxes)
        if (atFace(f) && f.bottom <= a.top + tune::control::kFloorJumpRise)
            faceTop = std::max(faceTop, f.top);
    for (bool grew = true; grew;) {
        grew = false;
        for (const Box& f : boxes)
            if (atFace(f) && f.bottom <= faceTop + tune::control::kFloorEven && f.top > faceTop) faceTop = f.top, grew = true;
    }
    if (faceTop < b.top - tune::control::kFloorEven) return false;
    // b is on top of the face, just beyond a's end, or hung within a hop of the face over a.
    const float bNear = side > 0 ? b.z0 : b.z1;
    const bool onTop = std::abs(b.top - faceTop) < tune::control::kFloorEven &&
                       (bNear - zf) * s >= -tune::control::kFloorLip - tune::control::kFloorEven &&
                       (bNear - zf) * s <= tune::control::kFloorFaceGap;
    const float hop = (zf - (side > 0 ? b.z1 : b.z0)) * s;
    const bool hung = hop >= tune::control::kFloorLaneWidth && hop <= tune::control::kFloorHopGap;
    if (!onTop && !hung) return false;
    // The climbing lane in front of the face, up past b's height, holds nothing to bump into but a lip.
    const float l0 = side > 0 ? zf - tune::control::kFloorLaneWidth : zf + tune::control::kFloorLip;
    const float l1 = side > 0 ? zf - tune::control::kFloorLip : zf + tune::control::kFloorLaneWidth;
    return Clear(l0, l1, a.top + tune::control::kFloorClearance, b.top + tune::control::kFloorClimbClear);
}

bool FloorPlan::Clear(float z0, float z1, float y0, float y1) const {
    for (const Box& o : boxes)
        if (o.z0 < z1 - tune::control::kFloorTouch && o.z1 > z0 + tune::control::kFloorTouch && o.bottom < y1 && o.top > y0) return false;
    return true;
}

int FloorPlan::FloorAt(float y, float z) const {
    int best = -1;
    for (size_t i = 0; i < floors.size(); ++i) {
        const Floor& f = floors[i];
        if (f.low > y + tune::control::kFloorSnapUp || z < f.z0 - tune::control::kFloorSnap ||
            z > f.z1 + tune::control::kFloorSnap)
            continue;
        if (best < 0 || f.top > floors[best].top) best = static_cast<int>(i);
    }
    return best;
}

int FloorPlan::OuterWallAt(float y, float z) const {
    for (size_t i = 0; i < floors.size(); ++i) {
        const Floor& f = floors[i];
        // Over the top itself: rising beside its face (a climb to a floor hung there) is not being on it.
        if (!f.outerWall || z < f.z0 || z > f.z1) continue;
        if (y >= f.top - tune::control::kFloorSnapUp && y <= f.top + tune::control::kFloorWallPerch)
            return static_cast<int>(i);
    }
    return -1;
}

FloorPlan::Way FloorPlan::Route(float fromY, float fromZ, float toY, float toZ) const {
    const int a = FloorAt(fromY, fromZ);
    const int b = FloorAt(toY, toZ);
    if (a < 0 || b < 0 || a == b) return {Kind::Straight, Towards(toZ - fromZ), false, -1};
    const size_t n = floors.size();
    const int h = next[a * n + b];
    if (h < 0) return {Kind::Unreachable, 0, false, -1};
    return Move(a, h, link[a * n + h], fromY, fromZ, toZ);
}

bool FloorPlan::Reachable(float fromY, float fromZ, float toY, float toZ) const {
    return Route(fromY, fromZ, toY, toZ).kind != Kind::Unreachable;
}

bool FloorPlan::LaunchFor(int ai, int bi, Kind kind, float z, float goalZ, float& launch, int& direction) const {
    const Floor& a = floors[ai];
    const Floor& b = floors[bi];
    const float lane = tune::control::kFloorLaneWidth;
    const float high = std::max(a.top, b.top) + tune::control::kFloorHeadroom;
    // Up to two candidate points on a, each with the way it leaves and the column it passes through;
    // of the clear ones, the one on the shorter walk from z by way of it to the goal wins.
    float best = std::numeric_limits<float>::max();
    auto offer = [&](float at, int dir, float c0, float c1, float y0) {
        if (!Clear(c0, c1, y0, high)) return;
        const float walk = std::abs(at - z) + std::abs(goalZ - at);
        if (walk < best) best = walk, launch = at, direction = dir;
    };
    if (kind == Kind::Drop) {
        // Just past the edge, down to b.
        if (b.z1 > a.z1 + tune::control::kFloorOverreach && b.z0 < a.z1 + tune::control::kFloorDropReach)
            offer(a.z1, 1, a.z1, a.z1 + lane, b.top + tune::control::kFloorClearance);
        if (b.z0 < a.z0 - tune::control::kFloorOverreach && b.z1 > a.z0 - tune::control::kFloorDropReach)
            offer(a.z0, -1, a.z0 - lane, a.z0, b.top + tune::control::kFloorClearance);
    } else if (b.z0 >= a.z1) {
        // Across a gap: nothing may stand in it above the two floors' level, or the jump runs into it.
        if (Clear(a.z1, b.z0, std::max(a.top, b.top) + tune::control::kFloorClearance, high))
            offer(a.z1 - tune::control::kFloorEdgeInset, 1, a.z1 - lane, a.z1, a.top + tune::control::kFloorClearance);
    } else if (b.z1 <= a.z0) {
        if (Clear(b.z1, a.z0, std::max(a.top, b.top) + tune::control::kFloorClearance, high))
            offer(a.z0 + tune::control::kFloorEdgeInset, -1, a.z0, a.z0 + lane, a.top + tune::control::kFloorClearance);
    } else {
        // Beside a floor overhead: the column at the launch point rises past it.
        const float h = lane / 2;
        const float right = b.z1 + tune::control::kFloorLaunchOut,
                    left = b.z0 - tune::control::kFloorLaunchOut;
        if (a.z1 >= right + tune::control::kFloorOverreach) offer(right, -1, right - h, right + h, a.top + tune::control::kFloorClearance);
        if (a.z0 <= left - tune::control::kFloorOverreach) offer(left, 1, left - h, left + h, a.top + tune::control::kFloorClearance);
    }
    return best < std::numeric_limits<float>::max();
}

FloorPlan::Way FloorPlan::Move(int a, int b, const Edge& edge, float y, float z, float goalZ) const {
    const Kind kind = edge.kind;
    if (kind == Kind::Climb) {
        // Into the face until the feet are above b, then over onto it with the air jump.
        const Floor& f = floors[b];
        if (y > f.top + tune::control::kFloorClimbOver) return {Kind::Climb, Towards((f.z0 + f.z1) / 2 - z), true, b};
        return {Kind::Climb, edge.side, false, b};
    }
    float launch = z;
    int direction = 1;
    if (!LaunchFor(a, b, kind, z, goalZ, launch, direction)) return {Kind::Unreachable, 0, false, -1};
    if (kind == Kind::Drop) return {Kind::Drop, direction, false, b};
    const bool overhead = floors[b].z0 < floors[a].z1 && floors[b].z1 > floors[a].z0;
    // Across a gap the launch point is a last chance before the edge: anywhere past it will do. Under an
    // overhead floor it must be near, or the jump hits the floor from below or falls short.
    const float ahead = (launch - z) * static_cast<float>(direction);  // > 0: the point is still ahead
    const bool there = overhead ? std::abs(launch - z) <= tune::control::kFloorLaunchWindow
                                : ahead <= tune::control::kFloorLaunchWindow;
    if (there) return {Kind::Jump, direction, true, b};
    return {Kind::Jump, Towards(launch - z), false, b};
}

}  // namespace rf
