#pragma once
// One stickman's health: filters and scales incoming damage, keeps the floating health bar, credits
// kills, headshots and dealt damage to the attacker, and announces hits and deaths.
#include "character/CharacterTuning.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace rf {

class CharacterFighting;
class CharacterInformation;
class SpriteRenderer;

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

    /// (attacker or null, damage after the headshot factor and before the reduction).
    Event<CharacterInformation*, float> OnStickmanTakeDamage;
    /// (victim, killer or null).
    Event<CharacterInformation*, CharacterInformation*> OnStickmanDie;
    /// Every stickman's death: (victim, killer or null, id of the weapon that made the kill or -1).
    static inline Event<CharacterInformation*, CharacterInformation*, int> OnAnyDeath;
    /// Weapon of the last hit that had an attacker, -1 for a punch (credits a later fall to the weapon).
    int lastEnemyWeapon = -1;

    /// Full width of the bar at full health.
    static constexpr float kBarWidth = 1.9f;
    static constexpr float kBarHeight = 0.3f;

    /// attacker may be null (hazards, deadly borders).
    void TakeDamage(float damage, CharacterInformation* attacker, bool isHeadShot);
    /// Called by TakeDamage only; weaponId is the weapon of the killing hit, -1 for none.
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
