#include "progress/CatalogWeapon.h"

#include <cmath>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Template.h"

namespace rf {

// Powers in single precision with the level as a float exponent, as the spawned weapon computes them.
float CatalogWeapon::WeaponDamage(int level) const {
    return damage * std::pow(1.03f, static_cast<float>(level));
}
float CatalogWeapon::WeaponShootCooldown(int level) const {
    return shootCooldown * std::pow(0.97f, static_cast<float>(level));
}
float CatalogWeapon::WeaponRecoilForce(int level) const {
    return recoilForce * std::pow(0.98f, static_cast<float>(level));
}

int CatalogWeapon::PriceUpgrade(int level) const {
    float price = static_cast<float>(priceCoin) * std::pow(1.25f, static_cast<float>(level));
    return RoundHalfEven(price);  // halves to even; held at int's top for a price past it
}

std::shared_ptr<Template> CatalogWeapon::LoadTemplate(Assets& assets) const {
    if (templatePath.empty() || !assets.Exists(templatePath)) {
        if (!warnedMissing)
            log::Warning("catalog: weapon {} ('{}') has no template at '{}' yet", id, itemName, templatePath);
        warnedMissing = true;
        return nullptr;
    }
    return assets.Load<Template>(templatePath);  // cached by the assets; a broken file logs its own error
}

}  // namespace rf
