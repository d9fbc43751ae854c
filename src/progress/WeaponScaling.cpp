/*
 * Raises a growth factor to the upgrade level and multiplies the base figure by it, so level 0
 * returns the base unchanged and each level compounds on the last.
 */
#include "progress/WeaponScaling.h"

#include <cmath>

#include "engine/Math.h"

namespace rf {

float WeaponScaling::Damage(float base, int level) {
    return base * std::pow(tune::progress::kDamageGrowth, static_cast<float>(level));
}

float WeaponScaling::ShootCooldown(float base, int level) {
    return base * std::pow(tune::progress::kCooldownGrowth, static_cast<float>(level));
}

float WeaponScaling::RecoilForce(float base, int level) {
    return base * std::pow(tune::progress::kRecoilGrowth, static_cast<float>(level));
}

// With the 1.25 growth, 10 coins at level 1 give 12.5, which rounds to 12.
int WeaponScaling::UpgradePrice(int priceCoin, int level) {
    const float price =
        static_cast<float>(priceCoin) * std::pow(tune::progress::kPriceGrowth, static_cast<float>(level));
    return RoundHalfEven(price);  // held at int's top for a price past it
}

}  // namespace rf
