#include "weapons/BounceBullet.h"

#include "engine/Time.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/BombCrate.h"
#include "weapons/DamageReceiver.h"

namespace rf {

namespace tw = tuning::weapons;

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
    if (!t.rigidbody) {
        // Met by the swept ray before the physics saw it: rebound here, as the physics would.
        if (t.swept)
            if (Rigidbody* b = body()) {
                const Vec3 v = b->velocity();
                const Vec3 n = t.normal.Normalized();
                const Vec3 out = v - n * (2 * Dot(v, n));
                transform().SetPosition(t.point + n * radius);
                b->SetVelocity(out);
                if (!IsZero(out)) transform().SetRotation(Quat::LookRotation(out));
            }
        return;
    }
    if (DamageReceiver* part = t.rigidbody->GetComponent<DamageReceiver>()) {
        Hurt(*part, transform().forward() * hitPush);
        Spend();
        return;
    }
    if (BombCrate* crate = t.rigidbody->GetComponent<BombCrate>()) crate->Blow(shooter.Get());
}

}  // namespace rf
