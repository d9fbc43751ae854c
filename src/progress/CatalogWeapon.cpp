/*
 * Computes a catalog weapon's figures at a level by passing its base values to WeaponScaling, and
 * loads its template on request. Nothing is spawned for either.
 */
#include "progress/CatalogWeapon.h"

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Template.h"
#include "progress/WeaponScaling.h"

namespace rf {

float CatalogWeapon::WeaponDamage(int level) const {
    return WeaponScaling::Damage(damage, level);
}
float CatalogWeapon::WeaponShootCooldown(int level) const {
    return WeaponScaling::ShootCooldown(shootCooldown, level);
}
float CatalogWeapon::WeaponRecoilForce(int level) const {
    return WeaponScaling::RecoilForce(recoilForce, level);
}

int CatalogWeapon::PriceUpgrade(int level) const {
    return WeaponScaling::UpgradePrice(priceCoin, level);
}

std::shared_ptr<Template> CatalogWeapon::LoadTemplate(Assets& assets) const {
    if (templatePath.empty() || !assets.Exists(templatePath)) {
        // The flag silences only the message. The path is checked again on each call, so a
        // template that turns up later is still loaded. Callers must be ready for null.
        if (!warnedMissing)
            log::Warning("catalog: weapon {} ('{}') has no template at '{}' yet", id, itemName, templatePath);
        warnedMissing = true;
        return nullptr;
    }
    return assets.Load<Template>(templatePath);  // cached by the assets; a broken file logs its own error
}

}  // namespace rf
