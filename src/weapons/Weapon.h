#pragma once
// A weapon lying on the map or held in a stickman's hand: a rigid body with colliders, a handle to its
// catalog record and its ammunition, firing projectiles in one of five patterns. Holding and dropping are
// done by the holder, which the weapon knows only as a Combatant.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "progress/CatalogWeapon.h"

namespace rf {

class AudioClip;
class AudioSource;
class Bullet;
class Collider;
class Combatant;
class ParticleSystem;
class Rigidbody;
class Sprite;
class Template;
struct WeaponEvents;

class Weapon : public Component {
  public:
    /// What kind of weapon this is: its catalog record (name, price, ammunition, damage, cooldown, recoil,
    /// pattern), shared by every weapon spawned from the same template and read where it is used. Null
    /// reads as a record of defaults. See WeaponCatalog.
    std::shared_ptr<const CatalogWeapon> definition;
    /// The icon in shop, backpack and weapon choice.
    std::shared_ptr<Sprite> sprite;

    // Template parts.
    /// Where projectiles appear; its forward axis is the shot direction.
    Ref<Transform> muzzleTransform;
    /// Projectile of Single, Multiple, Burst and Bounce weapons (a BounceBullet for Bounce).
    std::shared_ptr<Template> bulletPrefab;
    /// Projectile of Grenade weapons.
    std::shared_ptr<Template> grenadePrefab;
    Ref<ParticleSystem> muzzleFlash;
    std::shared_ptr<AudioClip> shootSound;

    // Run-time state.
    int Level = 0;
    float sinceShoot = 0;
    bool canShoot = false;
    /// The stickman holding it; set and cleared by the holder.
    Ref<Combatant> owner;
    /// Shots left; a burst may take it below 0 (it fires in full and the weapon is dropped).
    int currentAmmo = 0;
    Ref<AudioSource> source;
    /// Every collider of the weapon and its children, gathered when created.
    std::vector<Ref<Collider>> cols;

    /// The events of the weapon's match, handed on to every projectile it fires; null outside a match.
    std::shared_ptr<WeaponEvents> events;

    /// The definition, or the record of defaults when there is none.
    const CatalogWeapon& Definition() const;
    int MaxAmmo() const;
    float WeaponBaseDamage() const;
    float WeaponDamage() const;
    float WeaponBaseShootCooldown() const;
    float WeaponShootCooldown() const;
    float WeaponBaseRecoilForce() const;
    float WeaponRecoilForce() const;
    int PriceUpgrade() const;
    bool CanBuyWithCoin() const;
    /// Ammunition to show: never below 0.
    int ShownAmmo() const { return currentAmmo > 0 ? currentAmmo : 0; }

    /// The weapon's own rigid body.
    Rigidbody* body() const;
    /// Level and full ammunition for it.
    void SetLevel(int lv);
    /// Fires once when the cooldown has run and ammunition is left; the target is not used (the muzzle's
    /// forward axis is the direction, which the holder aims). True when a shot was fired.
    bool Shoot(Vec3 target);
    void SingleShoot();
    void MultipleShoot(int count);
    /// Starts the burst routine.
    void BurstShoot(int count);
    void GrenadeShoot();
    void BounceShoot();
    /// The kick of one shot: on the weapon's body, and on the holder's hand when held.
    void RecoilForce();
    /// Makes the holder drop the weapon and destroys it a second later.
    void DropAndDestroy();

    void Awake() override;
    void Start() override;
    void Update() override;
    /// While held, turns the weapon so it is never upside down; loose and standing still on end, tips it
    /// over to lie flat.
    void FixedUpdate() override;

  private:
    /// A box rests as well on its end as on its side; a loose weapon at rest on end is pushed over.
    void TipOverIfOnEnd(Rigidbody& b);
    /// Fires `count` projectiles 0.05 s apart, all credited to the holder the burst started with.
    Routine coroBurstShot(int count);
    /// A projectile of `prefab` at the muzzle, not yet made ready; null without template or muzzle.
    Bullet* Fire(const std::shared_ptr<Template>& prefab);
    void RecoilForce(Combatant* holder);

    Ref<Rigidbody> rig;
};

}  // namespace rf
