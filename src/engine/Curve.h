#pragma once
// A keyframed float curve: cubic Hermite segments between keys with in and out tangents.
#include <vector>

namespace rf {

struct Keyframe {
    float time = 0, value = 0;
    float inTangent = 0, outTangent = 0;
};

class Curve {
  public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);
    /// A straight line from (t0, v0) to (t1, v1).
    static Curve Linear(float t0, float v0, float t1, float v1);
    static Curve Constant(float value) { return Curve({{0, value, 0, 0}}); }

    /// Value at t; t is clamped to the key range; one key is a constant; no key reads 0.
    float Evaluate(float t) const;
    const std::vector<Keyframe>& Keys() const { return keys; }
    bool Empty() const { return keys.empty(); }

  private:
    std::vector<Keyframe> keys;  // sorted by time
};

}  // namespace rf
