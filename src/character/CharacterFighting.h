#pragma once
// The stickman's weapon handling: picking a weapon up into the right hand (a ball joint), steering it
// towards the aim every frame, and dropping it.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace rf {

class AimHelper;
class CharacterInformation;
class ConfigurableJoint;
class Rigidbody;
class Weapon;

class CharacterFighting : public Component {
  public:
    Ref<AimHelper> aimHelper;
    /// The weapon held, or empty.
    Ref<Weapon> weapon;
    /// Ties the held weapon to the right hand; created on pickup, destroyed on drop.
    Ref<ConfigurableJoint> holdWeaponJoint;
    /// Torque factor turning the held weapon towards the aim.
    float rotationHoldForce = 500;
    /// Acceleration factor pulling the held weapon to its hold point.
    float positionHoldForce = 100;
    Ref<Rigidbody> leftHand, rightHand, leftKnee;
    /// Its layer is given to held weapons.
    Ref<Rigidbody> torso;
    /// Where a picked-up weapon is placed.
    Ref<Transform> holdPosition;
    Ref<CharacterInformation> info;
    /// Seconds since the last punch started or was stopped by a wall.
    float sincePunch = 0;

    /// (has weapon) after every pickup and drop.
    Event<bool> OnWeaponChange;

    /// Seconds a dropped weapon keeps its dropper's layer before it collides with everything again.
    static constexpr float kDropIgnoreTime = 3;

    bool hasWeapon() const { return static_cast<bool>(weapon); }
    /// Takes `w` into the right hand. While armed: forcePick drops the old weapon first, otherwise nothing.
    void PickupWeapon(Weapon* w, bool forcePick);
    /// Throws the held weapon loose; nothing when unarmed.
    void DropWeapon();
    /// Ammunition of the held weapon; 0 with a warning when unarmed.
    int GetWeaponCurrentAmmo() const;
    /// A ball joint on startRig's object holding endRig where it is now.
    ConfigurableJoint* AttachHand(Rigidbody* startRig, Rigidbody* endRig);
    /// Every collider of `w` goes to `layer`; nothing for a null weapon.
    void SetWeaponLayer(int layer, Weapon* w);

    void Update() override;

  private:
    /// After `delay` the dropped weapon collides with everything again (layer 0).
    static Routine FalseIgnorer(Ref<Weapon> w, float delay);
};

}  // namespace rf
