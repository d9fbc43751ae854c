#pragma once
// How a weapon's figures grow with its upgrade level: one rule for the spawned weapon and for the catalog
// the shop and backpack show, so shown and paid figures always agree. Powers are single precision with
// the level as a float exponent.
#include "progress/ProgressTuning.h"

namespace rf {

struct WeaponScaling {
    static float Damage(float base, int level);
    static float ShootCooldown(float base, int level);
    static float RecoilForce(float base, int level);
    /// Coins for the upgrade from `level`: priceCoin × 1.25^level to the nearest integer, halves to even,
    /// held at int's top.
    static int UpgradePrice(int priceCoin, int level);
};

}  // namespace rf
