/*
 * Flies a projectile that ends in a blast. Swept rays and physics contacts both lead to
 * HandleTouch, which counts bounces; a body part, the last bounce, lying still or too long a
 * flight leads to Boom, which hands credit and damage to the child explosion.
 */
#include "weapons/Grenade.h"

#include "engine/Runtime.h"
#include "engine/Time.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/BombCrate.h"
#include "weapons/DamageReceiver.h"
#include "weapons/Explosion.h"

namespace rf {

void Grenade::FixedUpdate() {
    if (spent()) return;
    SweepAhead();
}

void Grenade::Update() {
    Bullet::Update();
    // The base update may just have spent it, off the map or through Expire.
    if (spent()) return;
    const Rigidbody* b = body();
    const bool still = b && b->velocity().Magnitude() < tune::weapons::kGrenadeRestSpeed;
    // Any movement restarts the count, so only unbroken rest sets it off.
    restTime = still ? restTime + Time::Get().deltaTime : 0;
    if (restTime >= tune::weapons::kGrenadeRestFuse) Boom();
}

void Grenade::HandleTouch(const Touch& t) {
    if (IsKillOnTouch(t.object)) {
        Spend();  // fallen out of the map: no blast
        return;
    }
    if (PassesThrough(t.rigidbody)) return;
    bounceCount -= 1;
    if (t.rigidbody) {
        if (t.rigidbody->GetComponent<DamageReceiver>())
            Boom();
        else if (BombCrate* crate = t.rigidbody->GetComponent<BombCrate>())
            crate->Blow(shooter.Get());  // the grenade flies on
        return;
    }
    // From 2, the first scenery contact leaves 1 and it bounces on; the second blows it up.
    if (bounceCount <= 0) Boom();
}

void Grenade::Boom() {
    if (spent()) return;
    if (Explosion* e = explode.Get()) {
        e->damager = shooter;
        e->damage = damage;
        e->weaponId = weaponId;
        e->events = events;
        // Detached before Spend destroys the grenade, which would take a child along.
        e->transform().SetParent(nullptr, true);
        e->Explode();
        Destroy(&e->gameObject(), tune::weapons::kReleasedExplosionLife);
    }
    Spend();
}

}  // namespace rf
