#pragma once
// Every number set in code that shapes how weapons, projectiles, blasts and hazards play, with its unit.
// Per-weapon values (damage, cooldown, recoil, ammunition) are catalog data; per-template values (speed,
// bounces, radius, force) are template data.
#include "engine/Math.h"

namespace rf::tuning::weapons {

// ---- Weapon ---------------------------------------------------------------------------------------
/// rad/s: a weapon's body never spins faster.
inline constexpr float kMaxAngularVelocity = 15;
/// 1/s² per degree: angular acceleration keeping a held weapon upright.
inline constexpr float kUprightTorque = 500;
/// s: an emptied weapon is destroyed this long after it is dropped.
inline constexpr float kEmptyDestroyDelay = 1;
/// N·s: the kick a shot gives the weapon's own body, back along the muzzle.
inline constexpr float kGunKick = 20;
/// ×: a fan shot pushes the holder's main body by the weapon's recoil times this.
inline constexpr float kFanBodyRecoil = 20;
/// degrees between neighbouring projectiles of a fan shot.
inline constexpr float kFanStep = 10;
/// N·s: the kick each projectile of a burst gives the weapon's body.
inline constexpr float kBurstKick = 30;
/// s of game time between the projectiles of a burst.
inline constexpr float kBurstInterval = 0.05f;
/// A loose weapon whose barrel rises more than this sine above the horizontal (30°) counts as on end.
inline constexpr float kOnEndSine = 0.5f;
/// units/s: slower than this a loose weapon is lying on something, not flying.
inline constexpr float kTipRestSpeed = 1;
/// rad/s: turning faster than this it is already falling over.
inline constexpr float kTipMaxSpin = 3;
/// 1/s²: angular acceleration that tips a weapon resting on end over.
inline constexpr float kTipTorque = 60;
/// N·s: extra launch impulse of a grenade along its forward axis.
inline constexpr float kGrenadeLaunch = 15;

// ---- Projectiles ----------------------------------------------------------------------------------
/// units/s: flight speed of a projectile whose template sets none.
inline constexpr float kDefaultSpeed = 100;
/// N·s per unit of flight direction: push of a bullet's hit on a body part, unless its template sets
/// another (see Bullet::hitPush).
inline constexpr float kHitPush = 1500;
/// s: an impact effect outlives its bullet at most this long (it goes earlier once its particles are out).
inline constexpr float kImpactEffectLife = 1.1f;
/// s: a bullet or bouncing bullet still flying after this long is removed.
inline constexpr float kMaxFlightTime = 4;
/// units: a projectile farther than this from the map's centre (the origin) has left the map and goes.
inline constexpr float kMaxDistanceFromCentre = 60;
/// units/s: below this speed a grenade counts as lying still.
inline constexpr float kGrenadeRestSpeed = 0.5f;
/// s: a grenade lying still this long explodes.
inline constexpr float kGrenadeRestFuse = 1.5f;
/// s: a grenade explodes at the latest this long after it was fired.
inline constexpr float kGrenadeMaxFuse = 6;
/// units: a swept ray starts this far behind the projectile, so a target it is already touching counts.
inline constexpr float kSweepBackOff = 0.05f;

// ---- Explosions and crates --------------------------------------------------------------------------
/// kg: a body this heavy or heavier gets a blast's full force; lighter ones get their share of it.
inline constexpr float kBlastFullMass = 500;
/// Smallest share of a blast's force any body gets.
inline constexpr float kBlastMinShare = 0.01f;
/// units: blasts push as if their centre were this much lower, throwing bodies upwards.
inline constexpr float kBlastUpwards = 1;
/// Camera kick of every blast.
inline constexpr Vec3 kBlastShake{0, 4, 0};
/// s: an explosion object lives this long after its blast; 4 s when a grenade or crate let it go.
inline constexpr float kExplosionLife = 5, kReleasedExplosionLife = 4;
/// A crate's blast: damage at its centre and reach in units.
inline constexpr float kCrateDamage = 75, kCrateRadius = 6;

// ---- Hazards ----------------------------------------------------------------------------------------
/// Damage of a hurting surface on touch, unless its data sets another.
inline constexpr float kTouchDamage = 10;
/// ×: while touched, a surface hurts damage × this × step length per step.
inline constexpr float kTouchStayFactor = 2;
/// Damage of a laser turret's beam per frame (the health filter lets it land every 0.1 s at most).
inline constexpr float kTurretDamage = 3;
/// units: length of a turret's beam that hits nothing.
inline constexpr float kTurretMissLength = 50;

}  // namespace rf::tuning::weapons
