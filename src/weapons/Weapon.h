#pragma once
// A weapon lying on the map or held in a stickman's hand: a rigid body with colliders, its catalog record
// and its ammunition. Holding and dropping are done by the holder (a WeaponHolder).
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "progress/WeaponAttackType.h"

namespace rf {

class AudioSource;
class CharacterInformation;
class Collider;
class Rigidbody;
class Sprite;

class Weapon : public Component {
  public:
    // Catalog record.
    int id = 0;
    std::shared_ptr<Sprite> sprite;
    std::string itemName;
    /// 0 or less: not sold for coins.
    int priceCoin = 0;
    int baseAmmo = 10;
    int upgradeAmmo = 0;
    std::string sprName;
    float damage = 10;
    /// Seconds between shots at level 0.
    float shootCooldown = 0.5f;
    float recoilForce = 0;
    /// Half-width in degrees of the spread of Single shots.
    float spread = 0;
    Weapon_Attack_Type attackType = Weapon_Attack_Type::Single;
    /// Where projectiles appear; its forward axis is the shot direction.
    Ref<Transform> muzzleTransform;

    // Run-time state.
    int Level = 0;
    float sinceShoot = 0;
    bool canShoot = false;
    /// The stickman holding it; set and cleared by the holder.
    Ref<CharacterInformation> owner;
    /// The holder's component that implements WeaponHolder; set and cleared with owner.
    Ref<Component> holder;
    int currentAmmo = 0;
    Ref<AudioSource> source;
    /// Every collider of the weapon and its children, gathered when created.
    std::vector<Ref<Collider>> cols;

    int MaxAmmo() const { return baseAmmo + upgradeAmmo * Level; }
    float WeaponBaseDamage() const { return damage; }
    float WeaponDamage() const;
    float WeaponBaseShootCooldown() const { return shootCooldown; }
    float WeaponShootCooldown() const;
    float WeaponBaseRecoilForce() const { return recoilForce; }
    float WeaponRecoilForce() const;
    int PriceUpgrade() const;
    bool CanBuyWithCoin() const { return priceCoin > 0; }

    /// The weapon's own rigid body.
    Rigidbody* body() const;
    /// Level and full ammunition for it.
    void SetLevel(int lv);
    /// Makes the holder drop the weapon and destroys it a second later.
    void DropAndDestroy();

    void Awake() override;
    void Start() override;
    void Update() override;
    /// While held, turns the weapon so it is never upside down.
    void FixedUpdate() override;

  private:
    Ref<Rigidbody> rig;
};

}  // namespace rf
