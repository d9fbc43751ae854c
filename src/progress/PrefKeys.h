#pragma once
// Every preference key the game reads or writes, in one place. Per-item and per-slot keys are a fixed
// prefix followed directly by the decimal id ("Weapon3"). These strings are on players' disks: never
// rename one.
#include <string>

namespace rf::prefkey {

inline constexpr const char* UserCoin = "UserCoin";
inline constexpr const char* Sound = "Sound";
inline constexpr const char* Music = "Music";
inline constexpr const char* Language = "Language";
inline constexpr const char* HealPowerUps = "HealPowerUps";
inline constexpr const char* ImmoPowerUps = "ImmoPowerUps";
inline constexpr const char* FreezePowerUps = "FreezePowerUps";
inline constexpr const char* UsingOutfit = "UsingOutfit";
inline constexpr const char* UsingWeapon = "UsingWeapon";
inline constexpr const char* DailyRewardDay = "DailyRewardDay";
inline constexpr const char* QuickPlayLevel = "QuickPlayLevel";
inline constexpr const char* LastPlayedGroup = "LastPlayedGroup";
inline constexpr const char* MissionDay = "MissionDay";
inline constexpr const char* PlayerRate = "PlayerRate";
inline constexpr const char* Privacy = "PRIVACY";

inline std::string Weapon(int id) {
    return "Weapon" + std::to_string(id);
}
inline std::string Outfit(int id) {
    return "Outfit" + std::to_string(id);
}
inline std::string Adventure(int id) {
    return "Adventure" + std::to_string(id);
}
inline std::string DailyMissionType(int slot) {
    return "DailyMissionType" + std::to_string(slot);
}
inline std::string DailyMissionAmount(int slot) {
    return "DailyMissionAmount" + std::to_string(slot);
}
inline std::string DailyMissionProgress(int slot) {
    return "DailyMissionProgress" + std::to_string(slot);
}
inline std::string DailyMissionCollect(int slot) {
    return "DailyMissionCollect" + std::to_string(slot);
}
// The bought power-up keys ("PowerUpHeal" ...) are PowerUp::PrefKeyOf in progress/PowerUp.h.

}  // namespace rf::prefkey
