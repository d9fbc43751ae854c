#pragma once
// Damage one attacker has dealt to a computer opponent since its last damage check.
#include "engine/Object.h"

namespace rf {

class CharacterInformation;

struct DamageInfomation {
    explicit DamageInfomation(CharacterInformation* attacker = nullptr) : attacker(attacker) {}
    Ref<CharacterInformation> attacker;
    float totalDamage = 0;
    void Reset() { totalDamage = 0; }
};

}  // namespace rf
