#pragma once
// Drives a computer-controlled stickman. Every stickman template carries one; the match enables it on the
// opponents and disables it on the player's stickman. This holds the opponent's knowledge of the match
// (its enemies, its reaction delay, its target and the damage each enemy has dealt it); the fighting
// behaviour itself comes later.
#include <vector>

#include "control/DamageInfomation.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace rf {

class CharacterHealth;
class CharacterInformation;
class Weapon;

class AIController : public Component {
  public:
    // Template references; filled from the object when left empty.
    Ref<CharacterInformation> info;
    Ref<CharacterHealth> health;

    /// Every stickman of the match, itself included.
    std::vector<Ref<CharacterInformation>> listEnemy;
    /// Distance for punching (template).
    float punchRange = 1.5f;
    /// Distance to keep while armed (template).
    float gunRange = 6;
    /// Widens the distance band; drawn in [0.2, 0.5] at every RegisterEnemies.
    float rangeDelta = 0;
    /// Seconds of idling before acting.
    float startDelay = 2;
    /// Seconds to the next damage check.
    float delayCheck = 3;
    bool canAttack = false;
    /// One record per entry of listEnemy, same order.
    std::vector<DamageInfomation> damageInfos;
    Ref<CharacterInformation> targetEnemy;
    Ref<Weapon> targetWeapon;
    /// When set, the opponent only aims and attacks.
    Ref<Transform> specialTarget;

    /// Learns the stickmen of the match (its own included) and starts a fresh damage record for each.
    void RegisterEnemies(const std::vector<Ref<CharacterInformation>>& inputList);
    void ResetDelay() { startDelay = 2; }
    /// Forgets the target and the damage records.
    void ResetTarget();
    /// Listener of its own stickman's OnStickmanTakeDamage.
    void OnStickmanTakeDamage(CharacterInformation* attacker, float damage);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace rf
