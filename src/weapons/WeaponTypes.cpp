/*
 * Tells the registry which weapon components exist and which of their members can be filled from
 * data, under which names. Weapon is the special case, with most of its names leading into the
 * shared catalog record instead of the component. Members left out, such as ammunition left, owner
 * and events, are set by running code.
 */
#include "weapons/WeaponTypes.h"

#include "engine/Registry.h"
#include "engine/Template.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "weapons/BombCrate.h"
#include "weapons/BounceBullet.h"
#include "weapons/Bullet.h"
#include "weapons/CameraShakeController.h"
#include "weapons/Explosion.h"
#include "weapons/Grenade.h"
#include "weapons/Laser.h"
#include "weapons/LaserTurret.h"
#include "weapons/TouchMeAndTakeDamage.h"
#include "weapons/ShowDamage.h"
#include "weapons/Weapon.h"

namespace rf {

// The strings are the names used in data and need not match the members, so a member can be
// renamed freely while its string stays. A new field that belongs to the catalog record needs its
// name here and in WeaponCatalog::RecordFields.
void RegisterWeaponTypes() {
    auto& r = Registry::Get();
    // The record fields load into the weapon's own definition; the catalog replaces it with its entry.
    r.Register<Weapon>("Weapon")
        .SharedField("id", &Weapon::definition, &CatalogWeapon::id)
        .Field("sprite", &Weapon::sprite)
        .SharedField("itemName", &Weapon::definition, &CatalogWeapon::itemName)
        .SharedField("priceCoin", &Weapon::definition, &CatalogWeapon::priceCoin)
        .SharedField("baseAmmo", &Weapon::definition, &CatalogWeapon::baseAmmo)
        .SharedField("upgradeAmmo", &Weapon::definition, &CatalogWeapon::upgradeAmmo)
        .SharedField("sprName", &Weapon::definition, &CatalogWeapon::sprName)
        .SharedField("damage", &Weapon::definition, &CatalogWeapon::damage)
        .SharedField("shootCooldown", &Weapon::definition, &CatalogWeapon::shootCooldown)
        .SharedField("recoilForce", &Weapon::definition, &CatalogWeapon::recoilForce)
        .SharedField("spread", &Weapon::definition, &CatalogWeapon::spread)
        .SharedField("attackType", &Weapon::definition, &CatalogWeapon::attackType)
        .SharedField("multipleShotCount", &Weapon::definition, &CatalogWeapon::multipleShotCount)
        .SharedField("burstShotCount", &Weapon::definition, &CatalogWeapon::burstShotCount)
        .Field("muzzleTransform", &Weapon::muzzleTransform)
        .Field("bulletPrefab", &Weapon::bulletPrefab)
        .Field("grenadePrefab", &Weapon::grenadePrefab)
        .Field("muzzleFlash", &Weapon::muzzleFlash)
        .Field("shootSound", &Weapon::shootSound);

    // The weapon id, events and launch point are absent because Weapon::Fire sets them on each new
    // projectile.
    r.Register<Bullet>("Bullet")
        .Field("speed", &Bullet::speed)
        .Field("hitPush", &Bullet::hitPush)
        .Field("hitpar", &Bullet::hitpar);
    // Base brings in the fields listed for Bullet, so only the added one is named here.
    r.Register<BounceBullet>("BounceBullet").Base<Bullet>().Field("bounceCount", &BounceBullet::bounceCount);
    r.Register<Grenade>("Grenade")
        .Base<Bullet>()
        .Field("bounceCount", &Grenade::bounceCount)
        .Field("explode", &Grenade::explode);
    r.Register<Explosion>("Explosion")
        .Field("particle", &Explosion::particle)
        .Field("source", &Explosion::source)
        .Field("radius", &Explosion::radius)
        .Field("force", &Explosion::force)
        .Field("damage", &Explosion::damage);
    // The data name is "auto", a reserved word in C++, so the member has to be called something
    // else.
    r.Register<BombCrate>("BombCrate")
        .Field("auto", &BombCrate::autoExplode)
        .Field("explodeAfter", &BombCrate::explodeAfter);
    // The member starts at kTouchDamage; this field lets a single surface differ.
    r.Register<TouchMeAndTakeDamage>("TouchMeAndTakeDamage").Field("damage", &TouchMeAndTakeDamage::damage);
    // These members come from LaserBeam, which is not registered itself. The ray and its result
    // are left out because they are worked out again while the beam runs.
    r.Register<Laser>("Laser")
        .Field("laserbeam", &Laser::laserbeam)
        .Field("startRaycastPoint", &Laser::startRaycastPoint)
        .Field("endLaser", &Laser::endLaser)
        .Field("maxLaserDistance", &Laser::maxLaserDistance);
    // Repeats the list given for Laser, as the two share no registered base: a new LaserBeam field
    // has to be added in both places. The turret's damage is not listed, so it starts from
    // kTurretDamage.
    r.Register<LaserTurret>("LaserTurret")
        .Field("laserbeam", &LaserTurret::laserbeam)
        .Field("startRaycastPoint", &LaserTurret::startRaycastPoint)
        .Field("endLaser", &LaserTurret::endLaser)
        .Field("maxLaserDistance", &LaserTurret::maxLaserDistance);
    // Has no fields to fill; registering the name is enough for data to refer to the component.
    r.Register<CameraShakeController>("CameraShakeController");
    // The critical colour is a compile-time constant, so it cannot be a field here.
    r.Register<ShowDamage>("ShowDamage")
        .Field("sampleLabel", &ShowDamage::sampleLabel)
        .Field("moveAmount", &ShowDamage::moveAmount)
        .Field("duration", &ShowDamage::duration)
        .Field("gameMainCamera", &ShowDamage::gameMainCamera);
}

}  // namespace rf
