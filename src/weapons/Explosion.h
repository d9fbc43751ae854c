#pragma once
// A blast: pushes every body within its radius (light bodies get only their share of the force), hurts
// body parts by their distance from the centre, and sets off bomb crates it reaches, which blow at once
// inside the same blast (a chain). Lives on a child of a grenade or crate, or on its own.
#include <memory>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"

namespace rf {

class AudioSource;
class Combatant;
class DamageReceiver;
class ParticleSystem;
struct WeaponEvents;

class Explosion : public Component {
  public:
    /// The stickman credited with the damage, or none.
    Ref<Combatant> damager;
    Ref<ParticleSystem> particle;
    /// The blast sound.
    Ref<AudioSource> source;
    /// Reach of force and damage, units.
    float radius = 3;
    /// Explosion impulse at full strength (on bodies of kBlastFullMass or more).
    float force = 1000;
    /// Damage at the centre.
    float damage = 0;
    /// Weapon whose grenade this was, -1 for none (statistics).
    int weaponId = -1;

    /// The events of the match whose projectile or crate set it off; null outside a match.
    std::shared_ptr<WeaponEvents> events;

    void SetDamager(Combatant* info, float damage);
    void Explode();
};

}  // namespace rf
