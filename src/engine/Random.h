#pragma once
// The one seedable random source everything draws from, so a seed replays a whole match.
#include <cstdint>
#include <random>

namespace rf {

class Random {
  public:
    /// The shared source used by game code.
    static Random& Global();

    explicit Random(uint64_t seed = 1) : engine(seed) {}
    void Seed(uint64_t seed) { engine.seed(seed); }
    /// Integer in [lo, hi): the upper bound is excluded; lo when hi <= lo.
    int Range(int lo, int hi);
    /// Float in [lo, hi]: both bounds included.
    float Range(float lo, float hi);
    /// Float in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }
    uint64_t Next() { return engine(); }

  private:
    std::mt19937_64 engine;
};

}  // namespace rf
