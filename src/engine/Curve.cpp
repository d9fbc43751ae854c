/*
 * Evaluates a keyframed curve by finding the two keys around t and blending their values and
 * tangents.
 */
#include "engine/Curve.h"

#include <algorithm>
#include <cmath>

namespace rf {

Curve::Curve(std::vector<Keyframe> k) : keys(std::move(k)) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

float Curve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (keys.size() == 1 || t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // For t strictly inside the range this finds the first later key, so a key always precedes it.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    float dx = k1.time - k0.time;
    if (dx <= 0.0f) return k1.value;
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;  // stepped segment
    float s = (t - k0.time) / dx;
    float s2 = s * s, s3 = s2 * s;
    // Tangents are slopes per unit of time, scaled here to the 0..1 span of s. Linear(0, 0, 2, 10)
    // has slope 5, so both become 10, and t = 1 gives 1.25 + 5 - 1.25 = 5.
    float m0 = k0.outTangent * dx, m1 = k1.inTangent * dx;
    return (2 * s3 - 3 * s2 + 1) * k0.value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * k1.value +
           (s3 - s2) * m1;
}

}  // namespace rf
