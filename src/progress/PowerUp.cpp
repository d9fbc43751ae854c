#include "progress/PowerUp.h"

#include "platform/prefs/Prefs.h"

namespace rf {

const char* PowerUpTypeName(PowerUpType type) {
    switch (type) {
        case PowerUpType::Heal:
            return "Heal";
        case PowerUpType::Immortal:
            return "Immortal";
        case PowerUpType::Freeze:
            return "Freeze";
    }
    return "";
}

std::string PowerUp::PrefKeyOf(PowerUpType type) {
    return std::string("PowerUp") + PowerUpTypeName(type);
}

int PowerUp::Amount() const {
    return Prefs().GetInt(PrefKey(), 0);
}
void PowerUp::SetAmount(int value) const {
    Prefs().SetInt(PrefKey(), value);
}

}  // namespace rf
