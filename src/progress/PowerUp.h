#pragma once
// A single-use power-up as the shop sells it. Bought ones wait under "PowerUp" + type name until the match
// screen moves them into the stock counters of PersistenData.
#include <string>

namespace rf {

/// Also the id the in-match buttons pass: 0 heals, 1 makes immortal, 2 freezes the others.
enum class PowerUpType { Heal = 0, Immortal = 1, Freeze = 2 };
inline constexpr int kPowerUpTypeCount = 3;

/// "Heal", "Immortal", "Freeze"; "" for a value outside the enumeration.
const char* PowerUpTypeName(PowerUpType type);

struct PowerUp {
    PowerUpType type = PowerUpType::Heal;
    std::string itemName;
    int price = 0;  ///< coins
    std::string desc;
    std::string sprName;  ///< name of the icon picture

    /// "PowerUp" followed by the type name, e.g. "PowerUpHeal".
    static std::string PrefKeyOf(PowerUpType type);
    std::string PrefKey() const { return PrefKeyOf(type); }
    /// Bought and not yet moved into the match stock (default 0).
    int Amount() const;
    void SetAmount(int value) const;
};

}  // namespace rf
