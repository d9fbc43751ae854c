#pragma once
// How a weapon's figures grow with its upgrade level: one rule for the spawned weapon and for the catalog
// the shop and backpack show, so shown and paid figures always agree. Powers are single precision with
// the level as a float exponent.
namespace rf {

struct WeaponScaling {
    static constexpr float kDamageGrowth = 1.03f;    ///< damage × this per level
    static constexpr float kCooldownGrowth = 0.97f;  ///< seconds between shots × this per level
    static constexpr float kRecoilGrowth = 0.98f;    ///< recoil force × this per level
    static constexpr float kPriceGrowth = 1.25f;     ///< upgrade price × this per level

    static float Damage(float base, int level);
    static float ShootCooldown(float base, int level);
    static float RecoilForce(float base, int level);
    /// Coins for the upgrade from `level`: priceCoin × 1.25^level to the nearest integer, halves to even.
    static int UpgradePrice(int priceCoin, int level);
};

}  // namespace rf
