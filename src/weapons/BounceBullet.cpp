#include "weapons/BounceBullet.h"

#include "engine/Time.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/BombCrate.h"
#include "weapons/DamageReceiver.h"

namespace rf {

void BounceBullet::FixedUpdate() {
    if (spent()) return;
    SweepAhead();
}

void BounceBullet::LateUpdate() {
    if (spent()) return;
    Rigidbody* b = body();
    if (!b) return;
    const Vec3 v = b->velocity();
    b->SetVelocity(v.Normalized() * speed);
}

void BounceBullet::HandleTouch(const Touch& t) {
    if (PassesThrough(t.rigidbody)) return;
    bounceCount -= 1;
    if (bounceCount <= 0) {
        Spend();  // the last contact does no damage
        return;
    }
    if (t.rigidbody) {
        if (DamageReceiver* part = t.rigidbody->GetComponent<DamageReceiver>()) {
            Hurt(*part, transform().forward() * hitPush, t.point);
            Spend();
            return;
        }
        if (BombCrate* crate = t.rigidbody->GetComponent<BombCrate>()) {
            crate->Blow(shooter.Get());  // it flies on through the blown crate
            return;
        }
    }
    // Scenery or any other body sends it back the way a perfectly bouncy ball would go.
    if (t.swept) Rebound(t);
}

void BounceBullet::Rebound(const Touch& t) {
    Rigidbody* b = body();
    if (!b) return;
    // Within the play plane: a ray's normal off a box edge leans out of it, and a rebound that kept that
    // lean would carry the bullet off the plane, past everything it should meet.
    Vec3 v = b->velocity();
    v.x = 0;
    Vec3 n = t.normal;
    n.x = 0;
    n = n.Normalized();
    const Vec3 out = IsZero(n) ? -v : v - n * (2 * Dot(v, n));
    const Vec3 at = t.point + n * radius;
    transform().SetPosition({0, at.y, at.z});
    b->SetVelocity(out);
    if (!IsZero(out)) transform().SetRotation(Quat::LookRotation(out));
}

}  // namespace rf
