#pragma once
// What the weapons of one match do, for whoever listens: the level simulator's counts, the camera shake, the
// drills. One set per match, owned by the match and handed to each weapon, crate and projectile it makes
// (a weapon hands it on to its bullets, a bullet or crate to its blast); what is made without it raises
// nothing. Listeners are keyed, as every Event's, and take themselves off when they go.
#include "engine/Event.h"

namespace rf {

class BombCrate;
class Bullet;
class DamageReceiver;
class Explosion;
class Weapon;

struct WeaponEvents {
    /// Every shot a weapon fires, after its projectiles are out.
    Event<Weapon&> OnShot;
    /// A stickman took the weapon in hand.
    Event<Weapon&> OnPickup;
    /// A projectile struck a body part, before the part takes the hit.
    Event<Bullet&, DamageReceiver&> OnHit;
    /// A blast went off, after it pushed and hurt what it reached.
    Event<Explosion&> OnExplode;
    /// A blast's share of damage for one part (above 0), before the part takes it.
    Event<Explosion&, DamageReceiver&, float> OnHurt;
    /// A crate was set off, before its blast.
    Event<BombCrate&> OnBlow;
};

}  // namespace rf
