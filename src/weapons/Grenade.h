#pragma once
// A projectile under gravity that bounces, and blows up when it touches a stickman or when its bounces on
// scenery run out. One that comes to rest, or flies too long, without either blows up anyway.
#include "engine/Object.h"
#include "weapons/Bullet.h"

namespace rf {

class Explosion;

class Grenade : public Bullet {
  public:
    /// Contacts with scenery left before it explodes.
    int bounceCount = 2;
    /// The blast, carried as a child object.
    Ref<Explosion> explode;
    /// Seconds it has lain still.
    float restTime = 0;

    /// Nothing of the bullet's straight flight: the weapon gave it gravity and a launch.
    void FixedUpdate() override;
    void Update() override;
    /// The blast, credited to the shooter with the grenade's damage; the grenade goes.
    void Boom();

  protected:
    void HandleTouch(const Touch& t) override;
    bool SweepsScenery() const override { return false; }
    float MaxFlightTime() const override { return tune::weapons::kGrenadeMaxFuse; }
    void Expire() override { Boom(); }
};

}  // namespace rf
