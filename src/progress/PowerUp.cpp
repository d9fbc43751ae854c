/*
 * Maps a power-up type to its name and saved key, and keeps the bought count within the stock
 * counters' range.
 */
#include "progress/PowerUp.h"

#include "progress/PersistenData.h"

#include "platform/prefs/Prefs.h"

namespace rf {

// The name becomes part of the saved key, so changing a returned string would cut players off from
// purchases already stored.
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
    return PersistenData::ReadInRange(PrefKey(), 0, saved::kPowerUpCount);
}
void PowerUp::SetAmount(int value) const {
    PersistenData::WriteInRange(PrefKey(), value, saved::kPowerUpCount);
}

}  // namespace rf
