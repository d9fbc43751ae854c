#include "weapons/WeaponTypes.h"

#include "engine/Registry.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Text.h"
#include "weapons/CameraShakeController.h"
#include "weapons/ShowDamage.h"
#include "weapons/Weapon.h"

namespace rf {

void RegisterWeaponTypes() {
    auto& r = Registry::Get();
    r.Register<Weapon>("Weapon")
        .Field("id", &Weapon::id)
        .Field("sprite", &Weapon::sprite)
        .Field("itemName", &Weapon::itemName)
        .Field("priceCoin", &Weapon::priceCoin)
        .Field("baseAmmo", &Weapon::baseAmmo)
        .Field("upgradeAmmo", &Weapon::upgradeAmmo)
        .Field("sprName", &Weapon::sprName)
        .Field("damage", &Weapon::damage)
        .Field("shootCooldown", &Weapon::shootCooldown)
        .Field("recoilForce", &Weapon::recoilForce)
        .Field("spread", &Weapon::spread)
        .Field("attackType", &Weapon::attackType)
        .Field("muzzleTransform", &Weapon::muzzleTransform);
    r.Register<CameraShakeController>("CameraShakeController");
    r.Register<ShowDamage>("ShowDamage")
        .Field("sampleLabel", &ShowDamage::sampleLabel)
        .Field("moveAmount", &ShowDamage::moveAmount)
        .Field("duration", &ShowDamage::duration)
        .Field("gameMainCamera", &ShowDamage::gameMainCamera);
}

}  // namespace rf
