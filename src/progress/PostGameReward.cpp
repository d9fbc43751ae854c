/*
 * Computes a finished level's coins part by part from the statistics given, reading and storing no
 * saved data.
 */
#include "progress/PostGameReward.h"

#include <cmath>

#include "engine/Math.h"
#include "progress/SavedRanges.h"

namespace rf {

PostGameReward PostGameReward::Compute(int level, bool win, int kills, float damage, int headShots) {
    const float w = win ? 1.0f : tune::progress::kLossFactor;
    const float g =
        BoundedPow(tune::progress::kRewardGrowth, static_cast<float>(level), saved::kMaxLevelGrowth);
    PostGameReward r;
    // Level coins take neither the growth nor the loss factor; winning level 3 pays four times
    // kLevelCoins.
    r.levelCoins = win ? SaturatingMul(tune::progress::kLevelCoins, SaturatingAdd(level, 1)) : 0;
    // Keep the parentheses: regrouping float products can change the rounding, and with it the
    // coins paid.
    r.killCoins =
        RoundHalfEven(w * (g * static_cast<float>(SaturatingMul(kills, tune::progress::kKillCoins))));
    r.damageCoins = RoundHalfEven(w * (g * (damage * tune::progress::kDamageCoins)));
    r.headshotCoins =
        RoundHalfEven(w * (g * static_cast<float>(SaturatingMul(headShots, tune::progress::kHeadshotCoins))));
    r.total = SaturatingAdd(SaturatingAdd(r.killCoins, r.levelCoins), SaturatingAdd(r.damageCoins, r.headshotCoins));
    r.damageShown = RoundHalfEven(damage);
    return r;
}

}  // namespace rf
