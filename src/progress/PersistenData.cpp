/*
 * Turns the game's progress into entries of the preference store and back, checking most values on
 * the way. Ranged numbers pass through the small helpers at the top, which pull a stray value to
 * the nearest end of its range. Dates and star lists are texts of colon-joined integers, parsed
 * again on every read and replaced by a built-in default when they do not parse. Reads never
 * repair the store, so a damaged entry stays until a setter overwrites it. The coin, language and
 * music setters write first and raise their event afterwards, so a listener that reads back finds
 * the new value.
 */
#include "progress/PersistenData.h"

#include <algorithm>
#include <optional>
#include <set>

#include "engine/Log.h"
#include "engine/Math.h"
#include "platform/prefs/Prefs.h"
#include "progress/PrefKeys.h"
#include "progress/SavedRanges.h"

namespace rf {

namespace {

// Both defaults serve the same key and differ only in the last field. Each must itself pass
// RewardFields, because ReadReward dereferences the parsed default without a check.
constexpr const char* kRewardDefaultForDate = "1990:1:1:0";
constexpr const char* kRewardDefaultForProgress = "1990:1:1:-1";
constexpr const char* kMissionDayDefault = "1:1:1970";
// The number of entries sets how many levels a new adventure accepts: eight here, so SetLevelStar
// takes levelID 0 to 7 until a record of another length is stored.
constexpr const char* kAdventureDefault = "-1:-1:-1:-1:-1:-1:-1:-1";

// The default goes through the same range test as a stored value, so a key whose default is -1
// needs a range that includes -1.
int ReadInt(const std::string& key, int defaultValue, saved::IntRange range) {
    int value = Prefs().GetInt(key, defaultValue);
    if (range.Contains(value)) return value;
    static std::set<std::string> warned;
    // insert reports true only the first time a key is added, which keeps a value read over and
    // over from flooding the log.
    if (warned.insert(key).second)
        log::Warning("saved data: '{}' holds {}, outside {}..{}; reading {}", key, value, range.lo, range.hi,
                     range.Clamp(value));
    return range.Clamp(value);
}

// Clamps without a warning; only reads report a value out of range.
void WriteInt(const std::string& key, int value, saved::IntRange range) {
    Prefs().SetInt(key, range.Clamp(value));
}

/// A mission amount: a finite number from 0 to the cap (NaN reads as 0).
float ReadAmount(const std::string& key) {
    float value = Prefs().GetFloat(key, 0);
    // NaN fails both comparisons here and the one below, so it ends up as 0, while positive
    // infinity is held at the cap.
    if (value >= 0 && value <= saved::kMaxMissionAmount) return value;
    float held = value > saved::kMaxMissionAmount ? saved::kMaxMissionAmount : 0.0f;
    static std::set<std::string> warned;
    if (warned.insert(key).second)
        log::Warning("saved data: '{}' holds {}, outside 0..{}; reading {}", key, value, saved::kMaxMissionAmount,
                     held);
    return held;
}

void WriteAmount(const std::string& key, float value) {
    // The test must stay `value >= 0`: NaN fails it and is stored as 0, whereas std::min with NaN
    // as its first argument would hand the NaN back.
    Prefs().SetFloat(key, value >= 0 ? std::min(value, saved::kMaxMissionAmount) : 0.0f);
}

bool Flag(const char* key, int defaultValue) {
    return Prefs().GetInt(key, defaultValue) == 1;
}

/// The reward record's four fields (year, month, day, progress), or nothing when they do not make one.
std::optional<std::vector<int>> RewardFields(const std::string& text) {
    auto f = ParseColonInts(text);
    // The size test has to come first, since it guards the indexing after it: "2024:5:6" has three
    // fields and is refused before the fourth is touched.
    if (!f || f->size() != 4 || !CalendarDate{(*f)[0], (*f)[1], (*f)[2]}.IsValid() ||
        !saved::kRewardProgress.Contains((*f)[3]))
        return std::nullopt;
    return f;
}

/// The stored reward record, or the default's fields (with a warning) when the stored one is damaged.
std::vector<int> ReadReward(const char* defaultText) {
    std::string text = Prefs().GetString(prefkey::DailyRewardDay, defaultText);
    if (auto f = RewardFields(text)) return *f;
    // Not limited to once per key as in ReadInt: a damaged record is logged again on every read
    // until SaveRewardProgress replaces it.
    log::Warning("saved data: '{}' holds the damaged record \"{}\"; reading \"{}\"", prefkey::DailyRewardDay,
                 text, defaultText);
    return *RewardFields(defaultText);
}

}  // namespace

// Forwards to the file's own helper, so keys of other classes share its clamping and its set of
// keys already warned about.
int PersistenData::ReadInRange(const std::string& key, int defaultValue, saved::IntRange range) {
    return ReadInt(key, defaultValue, range);
}
void PersistenData::WriteInRange(const std::string& key, int value, saved::IntRange range) {
    WriteInt(key, value, range);
}

// ---- Coins and settings -----------------------------------------------------------------------------

int PersistenData::Coin() {
    return ReadInt(prefkey::UserCoin, 0, saved::kCoins);
}
void PersistenData::SetCoin(int value) {
    // Clamped before the write so the event carries the number that was stored, not the one asked
    // for.
    value = saved::kCoins.Clamp(value);
    Prefs().SetInt(prefkey::UserCoin, value);
    OnCoinChange.Raise(value);
}

bool PersistenData::Sound() {
    return Flag(prefkey::Sound, 1);
}
// Raises no event, unlike SetMusic; a change shows only when Sound() is next called.
void PersistenData::SetSound(bool on) {
    Prefs().SetInt(prefkey::Sound, on ? 1 : 0);
}

bool PersistenData::Music() {
    return Flag(prefkey::Music, 1);
}
void PersistenData::SetMusic(bool on) {
    Prefs().SetInt(prefkey::Music, on ? 1 : 0);
    OnMusicChange.Raise(on);
}

int PersistenData::Language() {
    return ReadInt(prefkey::Language, 0, saved::kLanguage);
}
void PersistenData::SetLanguage(int index) {
    index = saved::kLanguage.Clamp(index);
    Prefs().SetInt(prefkey::Language, index);
    OnLanguageChange.Raise(index);
}

// ---- Power-ups ----------------------------------------------------------------------------------------

int PersistenData::HealPowerUps() {
    // The 3 applies only while the key is absent. Once a count has been written the stored number
    // is used, so a spent stock does not refill.
    return ReadInt(prefkey::HealPowerUps, 3, saved::kPowerUpCount);
}
void PersistenData::SetHealPowerUps(int value) {
    WriteInt(prefkey::HealPowerUps, value, saved::kPowerUpCount);
}
int PersistenData::ImmoPowerUps() {
    return ReadInt(prefkey::ImmoPowerUps, 3, saved::kPowerUpCount);
}
void PersistenData::SetImmoPowerUps(int value) {
    WriteInt(prefkey::ImmoPowerUps, value, saved::kPowerUpCount);
}
int PersistenData::FreezePowerUps() {
    return ReadInt(prefkey::FreezePowerUps, 3, saved::kPowerUpCount);
}
void PersistenData::SetFreezePowerUps(int value) {
    WriteInt(prefkey::FreezePowerUps, value, saved::kPowerUpCount);
}

int PersistenData::PowerUpStock(PowerUpType type) {
    // Without a default label, compilers that check enum switches can point out a type added
    // later; a value cast from outside the enumeration falls through to the return below.
    switch (type) {
        case PowerUpType::Heal:
            return HealPowerUps();
        case PowerUpType::Immortal:
            return ImmoPowerUps();
        case PowerUpType::Freeze:
            return FreezePowerUps();
    }
    return 0;
}

void PersistenData::SetPowerUpStock(PowerUpType type, int value) {
    switch (type) {
        case PowerUpType::Heal:
            SetHealPowerUps(value);
            return;
        case PowerUpType::Immortal:
            SetImmoPowerUps(value);
            return;
        case PowerUpType::Freeze:
            SetFreezePowerUps(value);
            return;
    }
    // Reached only by a value outside the enumeration; nothing is written for it.
    log::Warning("saved data: no power-up of type {}", static_cast<int>(type));
}

// ---- Equipment ----------------------------------------------------------------------------------------

int PersistenData::UsingOutfit() {
    return ReadInt(prefkey::UsingOutfit, 0, saved::kOutfitId);
}
void PersistenData::SetUsingOutfit(int id) {
    WriteInt(prefkey::UsingOutfit, id, saved::kOutfitId);
}
int PersistenData::UsingWeapon() {
    return ReadInt(prefkey::UsingWeapon, -1, saved::kChosenWeapon);
}
void PersistenData::SetUsingWeapon(int id) {
    WriteInt(prefkey::UsingWeapon, id, saved::kChosenWeapon);
}

void PersistenData::UseWeapon(int weaponID) {
    // -1 skips the ownership test because it means no choice. Any other id needs a level of 0 or
    // more, and a weapon never bought reads -1. SetUsingWeapon does not test ownership itself.
    if (weaponID != -1 && GetWeaponLevel(weaponID) < 0) return;
    SetUsingWeapon(weaponID);
}
void PersistenData::StopUseWeapon() {
    SetUsingWeapon(-1);
}

int PersistenData::GetWeaponLevel(int id) {
    return ReadInt(prefkey::Weapon(id), -1, saved::kItemLevel);
}
void PersistenData::SetWeaponLevel(int id, int level) {
    WriteInt(prefkey::Weapon(id), level, saved::kItemLevel);
}
int PersistenData::GetOutfitLevel(int id) {
    return ReadInt(prefkey::Outfit(id), -1, saved::kItemLevel);
}
void PersistenData::SetOutfitLevel(int id, int level) {
    WriteInt(prefkey::Outfit(id), level, saved::kItemLevel);
}

// ---- Daily reward -------------------------------------------------------------------------------------

CalendarDate PersistenData::DailyRewardDay() {
    std::vector<int> f = ReadReward(kRewardDefaultForDate);
    // The progress field is dropped, so the 0 that ends this default never reaches a caller.
    return {f[0], f[1], f[2]};
}

int PersistenData::DailyRewardProgress() {
    return ReadReward(kRewardDefaultForProgress)[3];
}

// Date and progress share one string, so they cannot get out of step. `saveProg` is written
// unclamped and must lie within saved::kRewardProgress; otherwise RewardFields rejects the whole
// record, date included, on the next read.
void PersistenData::SaveRewardProgress(int saveProg) {
    CalendarDate today = CalendarDate::Today();
    std::string text = JoinColonInts({today.year, today.month, today.day, saveProg});
    log::Info("{}", text);
    Prefs().SetString(prefkey::DailyRewardDay, text);
}

// ---- Adventure stars ----------------------------------------------------------------------------------

std::string PersistenData::getKeyAdventure(int id) {
    return prefkey::Adventure(id);
}

std::vector<int> PersistenData::GetAdventureStars(int adventureID) {
    const std::string key = getKeyAdventure(adventureID);
    std::string text = Prefs().GetString(key, kAdventureDefault);
    if (auto stars = ParseColonInts(text)) {
        // A star value out of range is clamped silently, and the number of entries is kept as
        // stored.
        for (int& s : *stars) s = saved::kStars.Clamp(s);
        return *stars;
    }
    log::Warning("saved data: '{}' holds the damaged record \"{}\"; reading no stars", key, text);
    return *ParseColonInts(kAdventureDefault);
}

int PersistenData::GetAdventureStarCount(int adventureID) {
    int sum = 0;
    // Entries of -1 are skipped so unplayed levels do not lower the sum: 2:1 followed by six -1
    // entries gives 3, not -3.
    for (int s : GetAdventureStars(adventureID))
        if (s > 0) sum = SaturatingAdd(sum, s);
    return sum;
}

void PersistenData::SetLevelStar(int adventureID, int levelID, int newStar) {
    std::vector<int> stars = GetAdventureStars(adventureID);
    // The limit is the length of the record just read, not a fixed level count.
    if (levelID < 0 || levelID >= static_cast<int>(stars.size())) {
        log::Warning("saved data: adventure {} has no level {}", adventureID, levelID);
        return;
    }
    // A stored 2 stays 2 when `newStar` is 1, while -1 becomes 0 when `newStar` is 0.
    if (stars[levelID] < newStar) stars[levelID] = saved::kStars.Clamp(newStar);
    // Written even when no star was raised, which also replaces a damaged or out-of-range record
    // with the values read from it.
    Prefs().SetString(getKeyAdventure(adventureID), JoinColonInts(stars));
}

// ---- Keys of other classes ----------------------------------------------------------------------------

int PersistenData::QuickPlayLevel() {
    return ReadInt(prefkey::QuickPlayLevel, 0, saved::kQuickPlayLevel);
}
void PersistenData::SetQuickPlayLevel(int level) {
    WriteInt(prefkey::QuickPlayLevel, level, saved::kQuickPlayLevel);
}
int PersistenData::LastPlayedGroup() {
    return ReadInt(prefkey::LastPlayedGroup, -1, saved::kLastPlayedGroup);
}
void PersistenData::SetLastPlayedGroup(int group) {
    WriteInt(prefkey::LastPlayedGroup, group, saved::kLastPlayedGroup);
}

CalendarDate PersistenData::MissionDay() {
    std::string text = Prefs().GetString(prefkey::MissionDay, kMissionDayDefault);
    auto f = ParseColonInts(text);
    if (f && f->size() == 3) {
        // The text runs day:month:year but CalendarDate takes the year first, so "5:3:2024"
        // becomes {2024, 3, 5}. SetMissionDay must keep the same reversed order.
        CalendarDate day{(*f)[2], (*f)[1], (*f)[0]};
        if (day.IsValid()) return day;
    }
    log::Warning("saved data: '{}' holds the damaged record \"{}\"; reading \"{}\"", prefkey::MissionDay,
                 text, kMissionDayDefault);
    // Must name the same day as kMissionDayDefault, which the warning quotes.
    return {1970, 1, 1};
}

void PersistenData::SetMissionDay(CalendarDate day) {
    Prefs().SetString(prefkey::MissionDay, JoinColonInts({day.day, day.month, day.year}));
}

int PersistenData::MissionType(int slot) {
    // An unwritten slot reads as type 0, the same as a stored Kill mission; its target of 0 is
    // what marks it as never generated.
    return ReadInt(prefkey::DailyMissionType(slot), 0, saved::kMissionType);
}
void PersistenData::SetMissionType(int slot, int type) {
    WriteInt(prefkey::DailyMissionType(slot), type, saved::kMissionType);
}
float PersistenData::MissionAmount(int slot) {
    return ReadAmount(prefkey::DailyMissionAmount(slot));
}
void PersistenData::SetMissionAmount(int slot, float amount) {
    WriteAmount(prefkey::DailyMissionAmount(slot), amount);
}
float PersistenData::MissionProgress(int slot) {
    return ReadAmount(prefkey::DailyMissionProgress(slot));
}
void PersistenData::SetMissionProgress(int slot, float progress) {
    WriteAmount(prefkey::DailyMissionProgress(slot), progress);
}
bool PersistenData::MissionCollected(int slot) {
    return Prefs().GetInt(prefkey::DailyMissionCollect(slot), 0) == 1;
}
void PersistenData::SetMissionCollected(int slot, bool collected) {
    Prefs().SetInt(prefkey::DailyMissionCollect(slot), collected ? 1 : 0);
}

int PersistenData::PlayerRate() {
    // Returned as stored, with no range check or warning; the same holds for Privacy.
    return Prefs().GetInt(prefkey::PlayerRate, 0);
}
void PersistenData::SetPlayerRate(int value) {
    Prefs().SetInt(prefkey::PlayerRate, value);
}
int PersistenData::Privacy() {
    return Prefs().GetInt(prefkey::Privacy, 0);
}
void PersistenData::SetPrivacy(int value) {
    Prefs().SetInt(prefkey::Privacy, value);
}

}  // namespace rf
