/*
 * Tells the engine's registry how the item catalog is stored as data: three record types for the
 * elements of the lists and one component that holds the lists. Each Field call ties a data key to
 * a member, so renaming a key here also means changing the data that uses it. The function has to
 * run before a scene or catalog with these types is loaded.
 */
#include "progress/ProgressTypes.h"

#include "engine/Registry.h"
#include "progress/CatalogWeapon.h"
#include "progress/OutfitData.h"
#include "progress/PowerUp.h"
#include "progress/Storage.h"

namespace rf {

void RegisterProgressTypes() {
    auto& r = Registry::Get();
    // Records first: the lists of Storage look their element types up when they load.
    r.RegisterRecord<OutfitData>("OutfitData")
        .Field("id", &OutfitData::id)
        .Field("name", &OutfitData::name)
        .Field("hpModifier", &OutfitData::hpModifier)
        .Field("speedModifier", &OutfitData::speedModifier)
        .Field("price", &OutfitData::price)
        .Field("spriteName", &OutfitData::spriteName);
    // Storage::LoadCatalog tests type after loading and wants each kind exactly once.
    r.RegisterRecord<PowerUp>("PowerUp")
        .Field("type", &PowerUp::type)
        .Field("itemName", &PowerUp::itemName)
        .Field("price", &PowerUp::price)
        .Field("desc", &PowerUp::desc)
        .Field("sprName", &PowerUp::sprName);
    // Storage::LoadCatalog checks id, attackType and templatePath after loading; the remaining
    // fields get no range check there.
    r.RegisterRecord<CatalogWeapon>("CatalogWeapon")
        .Field("id", &CatalogWeapon::id)
        .Field("itemName", &CatalogWeapon::itemName)
        .Field("sprName", &CatalogWeapon::sprName)
        .Field("priceCoin", &CatalogWeapon::priceCoin)
        .Field("baseAmmo", &CatalogWeapon::baseAmmo)
        .Field("upgradeAmmo", &CatalogWeapon::upgradeAmmo)
        .Field("damage", &CatalogWeapon::damage)
        .Field("shootCooldown", &CatalogWeapon::shootCooldown)
        .Field("recoilForce", &CatalogWeapon::recoilForce)
        .Field("spread", &CatalogWeapon::spread)
        .Field("attackType", &CatalogWeapon::attackType)
        .Field("multipleShotCount", &CatalogWeapon::multipleShotCount)
        .Field("burstShotCount", &CatalogWeapon::burstShotCount)
        .Field("templatePath", &CatalogWeapon::templatePath);
    // The lists can come straight from scene data; Storage::Awake replaces them when catalogFile
    // is set and that file loads.
    r.Register<Storage>("Storage")
        .Field("catalogFile", &Storage::catalogFile)
        .Field("weapons", &Storage::weapons)
        .Field("powerUps", &Storage::powerUps)
        .Field("outfits", &Storage::outfits);
}

}  // namespace rf
