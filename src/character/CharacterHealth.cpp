/*
 * Turns incoming hits into lost health, credit for the attacker and events. TakeDamage wraps its
 * arguments in a Hit for TakeHit, which filters and scales it, subtracts the loss and calls Die
 * once health is used up. Update advances the timers that the filters and the kill credit compare
 * against, so Respawn resets them together with the health.
 */
#include "character/CharacterHealth.h"

#include <algorithm>

#include "character/CharacterFighting.h"
#include "character/CharacterInformation.h"
#include "character/CharacterRenderer.h"
#include "character/MatchEvents.h"
#include "engine/Time.h"
#include "engine/TypeIndex.h"
#include "platform/render/SpriteRenderer.h"
#include "progress/OutfitData.h"
#include "weapons/Combatant.h"

namespace rf {

void CharacterHealth::Update() {
    const float dt = Time::Get().deltaTime;
    sinceSpawn += dt;
    sinceDamage += dt;
    sinceLastEnemyAttack += dt;
}

void CharacterHealth::TakeDamage(float damage, CharacterInformation* attacker, bool isHeadShot) {
    TakeHit({damage, attacker, -1, isHeadShot, transform().position(), Vec3{}});
}

void CharacterHealth::TakeHit(const Hit& hit) {
    CharacterInformation* hub = info.Get();
    if (!hub) return;
    float damage = hit.damage;
    const bool isHeadShot = hit.head;
    // The engine's cached type test, as GetComponent uses: any other combatant earns no credit.
    CharacterInformation* attacker =
        ComponentCast<CharacterInformation>(static_cast<Component*>(hit.attacker));
    // Hurt by his own blast: the damage lands, but he earns nothing against himself.
    if (attacker == hub) attacker = nullptr;
    // Tests the raw damage, before the headshot factor: a head hit of 0.6 is dropped although 0.6
    // × 1.8 would be 1.08. The isAlive test keeps a dead stickman from dying again.
    if (sinceSpawn < tune::character::kSpawnProtection || damage < 1 || !hub->isAlive) return;
    // Weaker hits soon after an accepted one are dropped; a hit of kBigHit or more skips this
    // wait.
    if (damage < tune::character::kBigHit && sinceDamage <= tune::character::kHitInterval) return;
    if (EndingGame) return;

    hub->PlayGetHit();
    if (!CanTakeDamage) return;

    if (attacker) attacker->damage += damage;

    if (CharacterRenderer* r = hub->characterRenderer.Get()) r->FlashColorOnHit();
    sinceDamage = 0;
    // A hazard leaves the last attacker in place, so Die can still credit him for a fall that
    // follows his hit.
    if (attacker) {
        lastEnemyAttack = attacker;
        lastEnemyWeapon = hit.weaponId;
        sinceLastEnemyAttack = 0;
    }
    if (isHeadShot) {
        damage *= headshotMultiplier;
        if (attacker) attacker->headShots += 1;
    }
    // With factors of 1.8 and 0.75, a head hit of 10 ends as damage 18 and loss 13.5, while the
    // hit stored here keeps 10.
    TakenHit taken{hit, hub, attacker, damage, 0, {}};
    taken.headAt = hub->headTransform ? hub->headTransform->position() : hub->transform().position();
    if (!hub->isDemo) {
        taken.loss = damage * damageReduceMultiplier;
        currentHealth -= taken.loss;
        OnHealthLost.Raise(taken);
    }
    ShowHealthBar();
    if (currentHealth <= 0) Die(attacker, attacker ? hit.weaponId : -1);
    OnStickmanTakeDamage.Raise(taken);
}

void CharacterHealth::Die(CharacterInformation* attacker, int weaponId) {
    CharacterInformation* hub = info.Get();
    if (hub) {
        hub->PlayDie();
        hub->isAlive = false;
    }
    if (CharacterFighting* f = fighting.Get()) f->DropWeapon();
    CharacterInformation* killer = attacker;
    // A death without an attacker, even by the victim's own blast, goes to the last enemy and his
    // weapon if his hit is recent enough.
    if (!killer && lastEnemyAttack && sinceLastEnemyAttack < tune::character::kKillCreditTime) {
        killer = lastEnemyAttack.Get();
        weaponId = lastEnemyWeapon;
    }
    if (killer) killer->kills += 1;
    OnStickmanDie.Raise(hub, killer);
    if (events) events->OnAnyDeath.Raise(hub, killer, killer ? weaponId : -1);
}

void CharacterHealth::Respawn(float newHealth) {
    // The timer restarts at 0 below, so a kept attacker would look recent and could be credited
    // with an early death in the new life.
    lastEnemyAttack.Reset();
    lastEnemyWeapon = -1;
    sinceLastEnemyAttack = 0;
    if (CharacterInformation* hub = info.Get()) hub->isAlive = true;
    if (newHealth > 0) maxHealth = newHealth;
    currentHealth = maxHealth;
    sinceSpawn = 0;
    sinceDamage = 0;
    if (CharacterInformation* hub = info.Get()) hub->isFallen = 0;
    ShowHealthBar();
}

void CharacterHealth::HealStickman() {
    currentHealth = maxHealth;
    ShowHealthBar();
}

// Leaves currentHealth alone; the new maximum reaches it at the next Respawn or heal.
void CharacterHealth::SetMaxHealth(float value) {
    const CharacterInformation* hub = info.Get();
    maxHealth = OutfitData::MaxHealth(value, hub ? hub->activeOutfit : nullptr);
}

void CharacterHealth::SetHealthBar(float scale, Color c) {
    if (GameObject* g = hpGroup.Get()) g->transform.SetLocalScale({scale, scale, scale});
    if (SpriteRenderer* bar = hpBar.Get()) {
        bar->color = c;
        bar->transform().SetLocalScale(
            {tune::character::kHealthBarWidth, tune::character::kHealthBarHeight, 1});
    }
}

void CharacterHealth::ShowHealthBar() {
    if (GameObject* g = hpGroup.Get()) g->SetActive(currentHealth > 0);
    if (SpriteRenderer* bar = hpBar.Get()) {
        // Health 30 of 120 gives a quarter of the full width. The maxHealth test avoids dividing
        // by zero.
        const float w = maxHealth > 0
                            ? std::clamp(currentHealth * tune::character::kHealthBarWidth / maxHealth, 0.0f,
                                         tune::character::kHealthBarWidth)
                            : 0;
        bar->transform().SetLocalScale({w, tune::character::kHealthBarHeight, 1});
    }
}

}  // namespace rf
