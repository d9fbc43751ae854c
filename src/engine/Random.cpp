/*
 * Maps raw 64-bit draws onto integer and float ranges.
 */
#include "engine/Random.h"

namespace rf {

Random& Random::Global() {
    static Random instance(1);
    return instance;
}

int Random::Range(int lo, int hi) {
    // An empty range uses no draw.
    if (hi <= lo) return lo;
    // Widened first because hi - lo can exceed int, as from -2000000000 to 2000000000.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    return static_cast<int>(lo + static_cast<int64_t>(engine() % span));
}

float Random::Range(float lo, float hi) {
    // 24 bits of the draw over 2^24 - 1 reaches both ends exactly.
    uint32_t bits = static_cast<uint32_t>(engine() >> 40);
    float u = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
    return lo + (hi - lo) * u;
}

}  // namespace rf
