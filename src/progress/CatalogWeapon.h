#pragma once
// A weapon as the catalog lists it: what the shop, the backpack and the weapon choice show, and the path
// of the template that spawns it. The template is looked up only when asked for, so the catalog loads
// even before every weapon template exists.
#include <memory>
#include <string>

#include "progress/WeaponAttackType.h"

namespace rf {

class Assets;
class Template;

struct CatalogWeapon {
    int id = 0;  ///< key suffix of the saved level ("Weapon" + id)
    std::string itemName;
    std::string sprName;  ///< name of the icon picture
    int priceCoin = 0;    ///< 0 or less: not sold for coins
    int baseAmmo = 10;
    int upgradeAmmo = 0;
    float damage = 10;
    float shootCooldown = 0.5f;  ///< seconds between shots at level 0
    float recoilForce = 0;
    float spread = 0;  ///< half-width in degrees of Single shots
    Weapon_Attack_Type attackType = Weapon_Attack_Type::Single;
    int multipleShotCount = 1;
    int burstShotCount = 1;
    /// Asset path of the weapon's template, e.g. "templates/weapons/pistol.json".
    std::string templatePath;

    // The same level scaling as a spawned Weapon, for screens that show a level without spawning one.
    int MaxAmmo(int level) const { return baseAmmo + upgradeAmmo * level; }
    float WeaponDamage(int level) const;
    float WeaponShootCooldown(int level) const;
    float WeaponRecoilForce(int level) const;
    /// Coins for the next upgrade: priceCoin × 1.25^level to the nearest integer, halves to even.
    int PriceUpgrade(int level) const;
    bool CanBuyWithCoin() const { return priceCoin > 0; }

    /// The weapon's template, or null with a warning (once per entry) while none exists at templatePath.
    std::shared_ptr<Template> LoadTemplate(Assets& assets) const;

  private:
    mutable bool warnedMissing = false;
};

}  // namespace rf
