#include "weapons/Explosion.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "progress/PersistenData.h"
#include "weapons/BombCrate.h"
#include "weapons/Combatant.h"
#include "weapons/DamageReceiver.h"
#include "weapons/WeaponEvents.h"
#include "weapons/WeaponTuning.h"

namespace rf {

void Explosion::SetDamager(Combatant* info, float dmg) {
    damager = info;
    damage = dmg;
}

void Explosion::Explode() {
    if (PersistenData::Sound())
        if (AudioSource* s = source.Get()) s->Play();
    transform().SetParent(nullptr, true);
    Destroy(&gameObject(), tune::weapons::kExplosionLife);
    if (ParticleSystem* p = particle.Get()) p->Restart();
    const Vec3 centre = transform().position();
    for (Collider* c : Physics::OverlapSphere(centre, radius, Physics::kAllLayers)) {
        GameObject& o = c->gameObject();
        if (o.IsDestroyed()) continue;
        if (Rigidbody* r = o.GetComponent<Rigidbody>()) {
            const float share =
                std::clamp(r->mass() / tune::weapons::kBlastFullMass, tune::weapons::kBlastMinShare, 1.0f);
            r->AddExplosionForce(force * share, centre, radius, tune::weapons::kBlastUpwards,
                                 ForceMode::Impulse);
        }
        if (DamageReceiver* part = o.GetComponent<DamageReceiver>(); part && damage > 0) {
            // Not clamped: a part whose collider reaches in from outside gets a negative share, which the
            // health ignores like any hit below 1.
            const Vec3 at = part->transform().position();
            const float share = damage * (radius - Distance(at, centre)) / radius;
            if (share > 0 && events) events->OnHurt.Raise(*this, *part, share);
            part->TakeHit({share, damager.Get(), weaponId, false, at, Vec3{}});
        }
        if (BombCrate* crate = o.GetComponent<BombCrate>()) crate->Blow(damager.Get());
    }
    // Once it has pushed and hurt: a crate it chained, set off above, is heard first.
    if (events) events->OnExplode.Raise(*this);
}

}  // namespace rf
