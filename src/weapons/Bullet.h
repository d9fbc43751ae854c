#pragma once
// A projectile: flies straight at a constant speed along its forward axis, hurts the first body part it
// touches and goes on any contact. Every kind of projectile (BounceBullet, Grenade) is a Bullet, so a
// wave change clears them all by this one component.
//
// Fast projectiles cross more than a limb's width in one step, so before every step each one casts a ray
// along the way it will fly and treats what the ray meets as touched. A projectile whose ray handles
// scenery as well (bullets, bouncing bullets) takes no part in collisions at all; a grenade leaves its
// bouncing on scenery to the physics, whose contacts catch what its ray does not.
// Projectiles never live for ever: one that leaves the map or flies too long is removed.
#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "weapons/WeaponTuning.h"

namespace rf {

class Collider;
class Combatant;
class DamageReceiver;
class ParticleSystem;
class Rigidbody;
struct WeaponEvents;

class Bullet : public Component {
  public:
    /// Flight speed, units/s.
    float speed = tune::weapons::kDefaultSpeed;
    /// Forward axis at the moment of firing; direction of the knock-back of a hit.
    Vec3 moveDirection{};
    /// Damage of a hit, given at firing.
    float damage = 0;
    /// The stickman who fired, or none.
    Ref<Combatant> shooter;
    /// Push of a hit on a body part, as an impulse per unit of flight direction. The game's light ragdolls
    /// are thrown off the map by the full default; templates set what suits their masses.
    float hitPush = tune::weapons::kHitPush;
    /// Optional impact effect, a child of the projectile.
    Ref<ParticleSystem> hitpar;
    /// Weapon id that fired it, -1 for none (statistics).
    int weaponId = -1;
    /// Seconds since it was made.
    float age = 0;

    /// The events of the match that fired it, handed on to its blast; null outside a match.
    std::shared_ptr<WeaponEvents> events;

    /// Where the shot really starts, behind the muzzle (the weapon's grip): the first swept ray runs from
    /// there, so a target standing closer than the barrel's length is still met.
    void SetLaunchPoint(Vec3 p) {
        launchPoint = p;
        hasLaunchPoint = true;
    }

    /// Has hit (or expired) and is going away at the end of the frame; touches nothing any more.
    bool spent() const { return isSpent; }

    /// The projectile's rigid body.
    Rigidbody* body() const;
    /// Made ready right after the weapon instantiated it at its muzzle: the shooter's layer and credit, put
    /// on the play plane x = 0 and aimed within it, and sent off at `speed`.
    void SetBullet(float damage, Combatant* shooter);

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const Collision& c) override;

  protected:
    /// What the projectile touched, from a contact or from the swept ray.
    struct Touch {
        Collider* collider = nullptr;
        Rigidbody* rigidbody = nullptr;  ///< null for scenery
        GameObject* object = nullptr;    ///< the body's object, else the collider's
        Vec3 point{};
        Vec3 normal{};  ///< facing the projectile
        bool swept = false;
    };
    /// The contact rules of this kind of projectile.
    virtual void HandleTouch(const Touch& t);
    /// Whether the swept ray handles scenery too (grenades leave bouncing on scenery to the physics).
    virtual bool SweepsScenery() const { return true; }
    /// Seconds of flight after which it is removed.
    virtual float MaxFlightTime() const { return tune::weapons::kMaxFlightTime; }
    /// Removed after flying too long.
    virtual void Expire();

    /// The ray along this step's flight; the first relevant collider it meets is handled as a touch. A
    /// touch that turns the projectile (a rebound) has the new way swept as well.
    void SweepAhead();
    /// One ray of the sweep past the projectile's own body; true when it met something and handled it as
    /// a touch.
    bool SweepLeg(const Rigidbody& own, Vec3 origin, Vec3 dir, float length, uint32_t mask);
    /// Goes at the end of the frame and touches nothing more.
    void Spend();
    /// Plays the impact effect where the projectile is, and lets it outlive the projectile.
    void ReleaseImpactEffect();
    /// Hurts a body part with this projectile's damage at `point`, credited to the shooter and its weapon.
    void Hurt(DamageReceiver& part, Vec3 force, Vec3 point);
    static bool IsKillOnTouch(const GameObject* o);
    /// A touch the rules pass over: weapons, and other projectiles.
    static bool PassesThrough(const Rigidbody* r);

    /// Radius of the projectile's sphere collider (0 without one), for the swept ray.
    float radius = 0;

  private:
    Ref<Rigidbody> rig;
    bool isSpent = false;
    Vec3 launchPoint{};
    bool hasLaunchPoint = false;
    int steps = 0;
    /// The collider the last swept ray handled, and at which step: its physics contact is the same touch.
    Collider* lastSwept = nullptr;
    int lastSweptStep = -100;
};

}  // namespace rf
