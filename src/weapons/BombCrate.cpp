#include "weapons/BombCrate.h"

#include "engine/Runtime.h"
#include "engine/Time.h"
#include "platform/physics/Collider.h"
#include "weapons/Explosion.h"
#include "weapons/WeaponEvents.h"
#include "weapons/WeaponTuning.h"

namespace rf {

void BombCrate::FindExplosion() {
    explode = GetComponentInChildren<Explosion>(true);
    damage = tune::weapons::kCrateDamage;
    if (Explosion* e = explode.Get()) {
        e->radius = tune::weapons::kCrateRadius;
        e->damage = tune::weapons::kCrateDamage;
    }
}

void BombCrate::Awake() {
    // Also here, so a crate set off before its first frame (one that falls into a blast) has its blast.
    FindExplosion();
}

void BombCrate::Start() {
    FindExplosion();
}

void BombCrate::Update() {
    if (!autoExplode || isBlown) return;
    explodeAfter -= Time::Get().deltaTime;
    if (explodeAfter <= 0) Blow(nullptr);
}

void BombCrate::Blow(Combatant* shooter) {
    if (isBlown) return;
    isBlown = true;
    // Off first: neither this blast nor any chained one finds the crate again.
    for (Collider* c : GetComponentsInChildren<Collider>(true)) c->SetEnabled(false);
    if (events) events->OnBlow.Raise(*this);
    if (Explosion* e = explode.Get()) {
        e->events = events;
        e->SetDamager(shooter, damage);
        e->transform().SetParent(nullptr, true);
        e->Explode();
        Destroy(&e->gameObject(), tune::weapons::kReleasedExplosionLife);
    }
    Destroy(&gameObject());
}

}  // namespace rf
