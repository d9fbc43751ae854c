#pragma once
// One stickman's health: filters and scales incoming damage, keeps the floating health bar, credits
// kills, headshots and dealt damage to the attacker, and announces hits and deaths.
#include <memory>

#include "character/CharacterTuning.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "weapons/Hit.h"

namespace rf {

class CharacterFighting;
class CharacterInformation;
struct MatchEvents;
class SpriteRenderer;

/// A hit as one stickman's health took it, for whoever listens (the stickman's own computer opponent, the
/// match, damage numbers, missions). Pointers are valid for the call only.
struct TakenHit {
    /// As the attacker dealt it: its damage before the headshot factor, weapon, point and push; `head` set.
    Hit hit;
    CharacterInformation* victim = nullptr;
    /// The hub credited with it; null for hazards and for a stickman hurt by his own blast.
    CharacterInformation* attacker = nullptr;
    /// After the headshot factor, before the victim's reduction.
    float damage = 0;
    /// Health actually removed (0 on a menu demo stickman).
    float loss = 0;
    /// The victim's head in world space, where its damage number shows.
    Vec3 headAt{};
};

class CharacterHealth : public Component {
  public:
    float currentHealth = 0;
    /// Health after Respawn and HealStickman.
    float maxHealth = 100;
    /// Seconds since the last Respawn.
    float sinceSpawn = 0;
    /// Seconds since damage was last accepted.
    float sinceDamage = 0;
    Ref<CharacterInformation> info;
    Ref<CharacterFighting> fighting;
    /// False while immortal and on menu demo stickmen: hits sound but do nothing.
    bool CanTakeDamage = true;
    /// While true every hit is ignored, not even the hit sound plays.
    bool EndingGame = false;
    float headshotMultiplier = 1.8f;
    /// Factor on the health actually removed (0.75 on the player's stickman).
    float damageReduceMultiplier = 1;
    /// Seconds since the last hit that had an attacker.
    float sinceLastEnemyAttack = 0;
    Ref<CharacterInformation> lastEnemyAttack;
    /// Root of the floating health bar, and the bar itself.
    Ref<GameObject> hpGroup;
    Ref<SpriteRenderer> hpBar;

    /// Once for every hit that gets past the filters and the immortality, after a death it causes.
    Event<const TakenHit&> OnStickmanTakeDamage;
    /// Once for every hit that removes health (never on a menu demo stickman), before a death it causes:
    /// the damage numbers, and the player's dealt damage and headshots for the missions.
    Event<const TakenHit&> OnHealthLost;
    /// (victim, killer or null).
    Event<CharacterInformation*, CharacterInformation*> OnStickmanDie;
    /// The events of the stickman's match, which hear its death; null outside a match.
    std::shared_ptr<MatchEvents> events;
    /// Weapon of the last hit that had an attacker, -1 for a punch (credits a later fall to the weapon).
    int lastEnemyWeapon = -1;

    /// The whole hit: its attacker (a stickman's hub, or null for hazards and deadly borders) is credited,
    /// its weapon is the one a kill is put down to.
    void TakeHit(const Hit& hit);
    /// A hit of no weapon at the stickman's position; attacker may be null.
    void TakeDamage(float damage, CharacterInformation* attacker, bool isHeadShot);
    /// Called by TakeHit only; weaponId is the weapon of the killing hit, -1 for none.
    void Die(CharacterInformation* attacker, int weaponId = -1);
    /// Alive with full health; newHealth > 0 becomes the new maximum, otherwise the maximum stays.
    void Respawn(float newHealth);
    void HealStickman();
    /// maxHealth = value × (1 + outfit hpModifier / 100).
    void SetMaxHealth(float value);
    /// Scales the bar group (0 hides it) and colours the bar.
    void SetHealthBar(float scale, Color c);
    /// Group shown only while health > 0; bar width follows the health share.
    void ShowHealthBar();

    void Update() override;
};

}  // namespace rf
