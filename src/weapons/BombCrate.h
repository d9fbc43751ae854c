#pragma once
// A crate that blows up when shot, touched by a grenade or bouncing bullet, reached by a blast, or when its
// own timer runs out. It blows once: a crate already set off inside a chain ignores every later call.
#include <memory>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"

namespace rf {

class Combatant;
class Explosion;
struct WeaponEvents;

class BombCrate : public Component {
  public:
    /// The crate's blast, the first Explosion among its children, found before the first frame.
    Ref<Explosion> explode;
    /// Damage at the blast's centre; set before the first frame.
    float damage = 0;
    /// The crate blows by itself after explodeAfter seconds.
    bool autoExplode = false;
    /// Seconds left before a self-timed crate blows.
    float explodeAfter = 3;

    /// The events of the crate's match, handed on to its blast; null outside a match.
    std::shared_ptr<WeaponEvents> events;

    bool blown() const { return isBlown; }
    /// Sets the crate off, crediting `shooter` (none for a timed or chained crate without a damager).
    void Blow(Combatant* shooter);

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void FindExplosion();
    bool isBlown = false;
};

}  // namespace rf
