#include "progress/PostGameReward.h"

#include <cmath>

#include "engine/Math.h"

namespace rf {

PostGameReward PostGameReward::Compute(int level, bool win, int kills, float damage, int headShots) {
    const float w = win ? 1.0f : kLossFactor;
    const float g = std::pow(kLevelGrowth, static_cast<float>(level));
    PostGameReward r;
    r.levelCoins = win ? kLevelCoins * (level + 1) : 0;
    r.killCoins = RoundHalfEven(w * (g * static_cast<float>(kills * kKillCoins)));
    r.damageCoins = RoundHalfEven(w * (g * (damage * kDamageCoins)));
    r.headshotCoins = RoundHalfEven(w * (g * static_cast<float>(headShots * kHeadshotCoins)));
    r.total = r.killCoins + r.levelCoins + r.damageCoins + r.headshotCoins;
    r.damageShown = RoundHalfEven(damage);
    return r;
}

}  // namespace rf
