#pragma once
// The stickman's attack: unarmed, a punch (a short routine that pushes one fist, alternating, or in the
// air the left knee along the aim); armed, the held weapon shoots. Weapon handling: picking a weapon up
// into the right hand (a ball joint), steering it towards the aim every frame, and dropping it.
#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace rf {

class AimHelper;
class CharacterInformation;
class CharacterPunch;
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
    /// Punching limbs.
    Ref<Rigidbody> leftHand, rightHand, leftKnee;
    /// Declared by the template; no punch uses them.
    Ref<Rigidbody> rightKnee, rightElbow, rightArm;
    /// Its layer is given to held weapons.
    Ref<Rigidbody> torso;
    /// Where a picked-up weapon is placed.
    Ref<Transform> holdPosition;
    Ref<CharacterInformation> info;
    /// The CharacterPunch on leftHand, rightHand and leftKnee, found when created.
    Ref<CharacterPunch> leftHandPunch, rightHandPunch, leftKneePunch;
    /// Seconds since the last punch started or was stopped by a wall.
    float sincePunch = 0;
    /// A punching limb hit scenery; ends the running punch.
    bool stopHit = false;
    /// From the first step in which the punch curve is positive until the punch ends.
    bool isSwinging = false;
    /// Punch push factor (acceleration per physics step, before the curve and the limb's multiplier).
    float punchForce = 0;
    /// Seconds one punch lasts.
    float punchTime = 0.3f;
    /// Push strength over the punch's normalised time 0..1.
    Curve punchCurve;
    /// Which fist punches next; flips after every hand punch.
    bool hitLeft = false;

    /// (has weapon) after every pickup and drop.
    Event<bool> OnWeaponChange;

    bool hasWeapon() const { return static_cast<bool>(weapon); }
    /// `limb` is the one currently punching.
    bool IsPunchingWith(const CharacterPunch& limb) const;
    /// Marks `limb` (one of the three punch refs) as punching or not; the punch routine does this.
    void SetPunchingWith(const CharacterPunch* limb, bool punching);
    /// A touch by `limb` may hurt now: it is punching, and a short punch is in its first moments or a long
    /// one is swinging.
    bool PunchHurtsWith(const CharacterPunch& limb) const;
    /// A punching limb touched scenery: the punch ends and its cooldown starts over from now.
    void StopPunchAtScenery();
    /// Shoots the held weapon at the aim, or punches; a shot or a punch shakes the camera.
    void Attack();
    /// Starts a punch unless the cooldown runs: the knee in the air, else the next fist. True when started.
    bool Punch();
    /// Takes `w` into the right hand. While armed: forcePick drops the old weapon first, otherwise nothing.
    void PickupWeapon(Weapon* w, bool forcePick);
    /// Throws the held weapon loose; nothing when unarmed.
    void DropWeapon();
    /// Ammunition of the held weapon as shown (never below 0); 0 with a warning when unarmed.
    int GetWeaponCurrentAmmo() const;
    /// A ball joint on startRig's object holding endRig where it is now.
    ConfigurableJoint* AttachHand(Rigidbody* startRig, Rigidbody* endRig);
    /// Every collider of `w` goes to `layer`; nothing for a null weapon.
    void SetWeaponLayer(int layer, Weapon* w);

    void Awake() override;
    void Update() override;
    void OnDisable() override;

  private:
    /// Which of leftHandPunch, rightHandPunch, leftKneePunch is punching.
    bool punching[3] = {false, false, false};
    /// The flag of `limb` in `punching`, or null for a limb that is none of the three.
    const bool* PunchingFlag(const CharacterPunch* limb) const;

    /// Pushes `limb` along the aim for `time` seconds, shaped by `curve`.
    Routine PunchRoutine(Ref<Rigidbody> limb, float multiplier, float time, Curve curve,
                         Ref<CharacterPunch> part);
    /// After `delay` the dropped weapon collides with everything again (layer 0).
    static Routine FalseIgnorer(Ref<Weapon> w, float delay);
};

}  // namespace rf
