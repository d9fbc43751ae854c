#pragma once
// The saved data of the game: typed accessors over the preference store, one per key of PrefKeys.h.
// Nothing is cached: every read asks the store and every write goes straight to it. The game changes
// coins, owned items, their levels and power-up counts only through Ledger, which writes each change with
// what it pays for as one transaction; the setters here are its single writes.
//
// Flags are ints that read true only when exactly 1 and are written as 1 or 0. Item levels are -1 for
// not owned and 0 or more for owned. Dates are ":"-joined decimal fields: the daily-reward record is
// year:month:day:progress, the mission day is day:month:year. A record damaged outside the game reads as
// its key's default with a warning; it is left on disk as it is until the game writes it again.
#include <string>
#include <vector>

#include "engine/Event.h"
#include "progress/CalendarDate.h"
#include "progress/PowerUp.h"
#include "progress/SavedRanges.h"

namespace rf {

class PersistenData {
  public:
    PersistenData() = delete;

    /// Fired after every write of the coin balance, with the new balance.
    static inline Event<int> OnCoinChange;
    /// Fired after every write of the language, with the new index.
    static inline Event<int> OnLanguageChange;
    /// Fired after every write of the music switch, with the new setting.
    static inline Event<bool> OnMusicChange;

    /// The int under `key` held in `range`: a value outside it reads as the nearest end, with one warning per
    /// key and session. For keys owned by other classes (the bought power-ups).
    static int ReadInRange(const std::string& key, int defaultValue, saved::IntRange range);
    /// Stores `value` held in `range`.
    static void WriteInRange(const std::string& key, int value, saved::IntRange range);

    // Coins and settings.
    /// Read and written within saved::kCoins (see SavedRanges.h for every saved number's range).
    static int Coin();
    static void SetCoin(int value);
    static bool Sound();
    static void SetSound(bool on);
    static bool Music();
    static void SetMusic(bool on);
    static int Language();
    static void SetLanguage(int index);

    // Power-up stock used in matches (3 of each on a fresh install).
    static int HealPowerUps();
    static void SetHealPowerUps(int value);
    static int ImmoPowerUps();
    static void SetImmoPowerUps(int value);
    static int FreezePowerUps();
    static void SetFreezePowerUps(int value);
    /// The stock counter of a power-up type (0 for a value outside the enumeration).
    static int PowerUpStock(PowerUpType type);
    static void SetPowerUpStock(PowerUpType type, int value);

    // Equipment.
    static int UsingOutfit();
    static void SetUsingOutfit(int id);
    static int UsingWeapon();
    static void SetUsingWeapon(int id);
    /// Chooses the weapon to start matches with: -1 clears the choice; a weapon not owned changes nothing.
    static void UseWeapon(int weaponID);
    static void StopUseWeapon();
    static int GetWeaponLevel(int id);
    static void SetWeaponLevel(int id, int level);
    static int GetOutfitLevel(int id);
    static void SetOutfitLevel(int id, int level);

    // Daily reward: the day of the last collection and the index of the card collected then.
    /// 1 January 1990 on a fresh install or when the record is damaged.
    static CalendarDate DailyRewardDay();
    /// -1 on a fresh install or when the record is damaged.
    static int DailyRewardProgress();
    /// Stores today's date and `saveProg` as "year:month:day:progress".
    static void SaveRewardProgress(int saveProg);

    // Adventure stars: one entry per level, -1 for a level not played.
    static std::string getKeyAdventure(int id);
    static std::vector<int> GetAdventureStars(int adventureID);
    /// The sum of the stars, each -1 counting as 0.
    static int GetAdventureStarCount(int adventureID);
    /// Raises one level's stars to `newStar` (stars never go down) and writes the record back.
    static void SetLevelStar(int adventureID, int levelID, int newStar);

    // Keys owned by other classes, kept here so the whole schema reads from one place.
    static int QuickPlayLevel();
    static void SetQuickPlayLevel(int level);
    static int LastPlayedGroup();
    static void SetLastPlayedGroup(int group);
    /// The day whose missions are stored; 1 January 1970 on a fresh install or when damaged.
    static CalendarDate MissionDay();
    static void SetMissionDay(CalendarDate day);
    static int MissionType(int slot);
    static void SetMissionType(int slot, int type);
    static float MissionAmount(int slot);
    static void SetMissionAmount(int slot, float amount);
    static float MissionProgress(int slot);
    static void SetMissionProgress(int slot, float progress);
    static bool MissionCollected(int slot);
    static void SetMissionCollected(int slot, bool collected);
    /// 1 once the player answered the rating dialog.
    static int PlayerRate();
    static void SetPlayerRate(int value);
    /// 1 once the privacy notice was accepted.
    static int Privacy();
    static void SetPrivacy(int value);
};

}  // namespace rf
