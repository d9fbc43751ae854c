#include "progress/WeaponScaling.h"

#include <cmath>

namespace rf {

float WeaponScaling::Damage(float base, int level) {
    return base * std::pow(kDamageGrowth, static_cast<float>(level));
}

float WeaponScaling::ShootCooldown(float base, int level) {
    return base * std::pow(kCooldownGrowth, static_cast<float>(level));
}

float WeaponScaling::RecoilForce(float base, int level) {
    return base * std::pow(kRecoilGrowth, static_cast<float>(level));
}

int WeaponScaling::UpgradePrice(int priceCoin, int level) {
    const float price = static_cast<float>(priceCoin) * std::pow(kPriceGrowth, static_cast<float>(level));
    return static_cast<int>(std::nearbyint(static_cast<double>(price)));  // default rounding: halves to even
}

}  // namespace rf
