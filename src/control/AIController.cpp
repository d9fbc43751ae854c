#include "control/AIController.h"

#include "character/CharacterHealth.h"
#include "character/CharacterInformation.h"
#include "engine/Random.h"

namespace rf {

void AIController::Awake() {
    if (!info) info = GetComponent<CharacterInformation>();
    if (!health) health = GetComponent<CharacterHealth>();
    if (CharacterHealth* h = health.Get())
        h->OnStickmanTakeDamage.Add(this,
                                    [this](CharacterInformation* a, float d) { OnStickmanTakeDamage(a, d); });
}

void AIController::OnDestroy() {
    if (CharacterHealth* h = health.Get()) h->OnStickmanTakeDamage.Remove(this);
}

void AIController::RegisterEnemies(const std::vector<Ref<CharacterInformation>>& inputList) {
    listEnemy = inputList;
    damageInfos.clear();
    for (const Ref<CharacterInformation>& e : listEnemy) damageInfos.emplace_back(e.Get());
    rangeDelta = Random::Global().Range(0.2f, 0.5f);
}

void AIController::ResetTarget() {
    targetEnemy.Reset();
    for (DamageInfomation& d : damageInfos) d.Reset();
}

void AIController::OnStickmanTakeDamage(CharacterInformation* attacker, float damage) {
    if (!attacker) return;
    for (DamageInfomation& d : damageInfos) {
        if (d.attacker.Get() == attacker) {
            d.totalDamage += damage;
            return;
        }
    }
}

}  // namespace rf
