#include "progress/PersistenData.h"

#include <optional>

#include "engine/Log.h"
#include "platform/prefs/Prefs.h"
#include "progress/PrefKeys.h"

namespace rf {

namespace {

constexpr const char* kRewardDefaultForDate = "1990:1:1:0";
constexpr const char* kRewardDefaultForProgress = "1990:1:1:-1";
constexpr const char* kMissionDayDefault = "1:1:1970";
constexpr const char* kAdventureDefault = "-1:-1:-1:-1:-1:-1:-1:-1";

bool Flag(const char* key, int defaultValue) {
    return Prefs().GetInt(key, defaultValue) == 1;
}

/// The reward record's four fields (year, month, day, progress), or nothing when they do not make one.
std::optional<std::vector<int>> RewardFields(const std::string& text) {
    auto f = ParseColonInts(text);
    if (!f || f->size() != 4 || !CalendarDate{(*f)[0], (*f)[1], (*f)[2]}.IsValid() || (*f)[3] < -1)
        return std::nullopt;
    return f;
}

/// The stored reward record, or the default's fields (with a warning) when the stored one is damaged.
std::vector<int> ReadReward(const char* defaultText) {
    std::string text = Prefs().GetString(prefkey::DailyRewardDay, defaultText);
    if (auto f = RewardFields(text)) return *f;
    log::Warning("saved data: '{}' holds the damaged record \"{}\"; reading \"{}\"", prefkey::DailyRewardDay,
                 text, defaultText);
    return *RewardFields(defaultText);
}

}  // namespace

// ---- Coins and settings -----------------------------------------------------------------------------

int PersistenData::Coin() {
    return Prefs().GetInt(prefkey::UserCoin, 0);
}
void PersistenData::SetCoin(int value) {
    Prefs().SetInt(prefkey::UserCoin, value);
    OnCoinChange.Raise(value);
}

bool PersistenData::Sound() {
    return Flag(prefkey::Sound, 1);
}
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
    return Prefs().GetInt(prefkey::Language, 0);
}
void PersistenData::SetLanguage(int index) {
    Prefs().SetInt(prefkey::Language, index);
    OnLanguageChange.Raise(index);
}

// ---- Power-ups ----------------------------------------------------------------------------------------

int PersistenData::HealPowerUps() {
    return Prefs().GetInt(prefkey::HealPowerUps, 3);
}
void PersistenData::SetHealPowerUps(int value) {
    Prefs().SetInt(prefkey::HealPowerUps, value);
}
int PersistenData::ImmoPowerUps() {
    return Prefs().GetInt(prefkey::ImmoPowerUps, 3);
}
void PersistenData::SetImmoPowerUps(int value) {
    Prefs().SetInt(prefkey::ImmoPowerUps, value);
}
int PersistenData::FreezePowerUps() {
    return Prefs().GetInt(prefkey::FreezePowerUps, 3);
}
void PersistenData::SetFreezePowerUps(int value) {
    Prefs().SetInt(prefkey::FreezePowerUps, value);
}

int PersistenData::PowerUpStock(PowerUpType type) {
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
    log::Warning("saved data: no power-up of type {}", static_cast<int>(type));
}

void PersistenData::MoveBoughtPowerUpsToStock() {
    for (PowerUpType type : {PowerUpType::Heal, PowerUpType::Immortal, PowerUpType::Freeze}) {
        const std::string key = PowerUp::PrefKeyOf(type);
        int bought = Prefs().GetInt(key, 0);
        if (bought < 1) continue;
        SetPowerUpStock(type, PowerUpStock(type) + bought);
        Prefs().SetInt(key, 0);
    }
}

// ---- Equipment ----------------------------------------------------------------------------------------

int PersistenData::UsingOutfit() {
    return Prefs().GetInt(prefkey::UsingOutfit, 0);
}
void PersistenData::SetUsingOutfit(int id) {
    Prefs().SetInt(prefkey::UsingOutfit, id);
}
int PersistenData::UsingWeapon() {
    return Prefs().GetInt(prefkey::UsingWeapon, -1);
}
void PersistenData::SetUsingWeapon(int id) {
    Prefs().SetInt(prefkey::UsingWeapon, id);
}

void PersistenData::UseWeapon(int weaponID) {
    if (weaponID != -1 && GetWeaponLevel(weaponID) < 0) return;
    SetUsingWeapon(weaponID);
}
void PersistenData::StopUseWeapon() {
    SetUsingWeapon(-1);
}

int PersistenData::GetWeaponLevel(int id) {
    return Prefs().GetInt(prefkey::Weapon(id), -1);
}
void PersistenData::SetWeaponLevel(int id, int level) {
    Prefs().SetInt(prefkey::Weapon(id), level);
}
int PersistenData::GetOutfitLevel(int id) {
    return Prefs().GetInt(prefkey::Outfit(id), -1);
}
void PersistenData::SetOutfitLevel(int id, int level) {
    Prefs().SetInt(prefkey::Outfit(id), level);
}

// ---- Daily reward -------------------------------------------------------------------------------------

CalendarDate PersistenData::DailyRewardDay() {
    std::vector<int> f = ReadReward(kRewardDefaultForDate);
    return {f[0], f[1], f[2]};
}

int PersistenData::DailyRewardProgress() {
    return ReadReward(kRewardDefaultForProgress)[3];
}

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
    if (auto stars = ParseColonInts(text)) return *stars;
    log::Warning("saved data: '{}' holds the damaged record \"{}\"; reading no stars", key, text);
    return *ParseColonInts(kAdventureDefault);
}

int PersistenData::GetAdventureStarCount(int adventureID) {
    int sum = 0;
    for (int s : GetAdventureStars(adventureID))
        if (s > 0) sum += s;
    return sum;
}

void PersistenData::SetLevelStar(int adventureID, int levelID, int newStar) {
    std::vector<int> stars = GetAdventureStars(adventureID);
    if (levelID < 0 || levelID >= static_cast<int>(stars.size())) {
        log::Warning("saved data: adventure {} has no level {}", adventureID, levelID);
        return;
    }
    if (stars[levelID] < newStar) stars[levelID] = newStar;
    Prefs().SetString(getKeyAdventure(adventureID), JoinColonInts(stars));
}

// ---- Keys of other classes ----------------------------------------------------------------------------

int PersistenData::QuickPlayLevel() {
    return Prefs().GetInt(prefkey::QuickPlayLevel, 0);
}
void PersistenData::SetQuickPlayLevel(int level) {
    Prefs().SetInt(prefkey::QuickPlayLevel, level);
}
int PersistenData::LastPlayedGroup() {
    return Prefs().GetInt(prefkey::LastPlayedGroup, -1);
}
void PersistenData::SetLastPlayedGroup(int group) {
    Prefs().SetInt(prefkey::LastPlayedGroup, group);
}

CalendarDate PersistenData::MissionDay() {
    std::string text = Prefs().GetString(prefkey::MissionDay, kMissionDayDefault);
    auto f = ParseColonInts(text);
    if (f && f->size() == 3) {
        CalendarDate day{(*f)[2], (*f)[1], (*f)[0]};
        if (day.IsValid()) return day;
    }
    log::Warning("saved data: '{}' holds the damaged record \"{}\"; reading \"{}\"", prefkey::MissionDay,
                 text, kMissionDayDefault);
    return {1970, 1, 1};
}

void PersistenData::SetMissionDay(CalendarDate day) {
    Prefs().SetString(prefkey::MissionDay, JoinColonInts({day.day, day.month, day.year}));
}

int PersistenData::MissionType(int slot) {
    return Prefs().GetInt(prefkey::DailyMissionType(slot), 0);
}
void PersistenData::SetMissionType(int slot, int type) {
    Prefs().SetInt(prefkey::DailyMissionType(slot), type);
}
float PersistenData::MissionAmount(int slot) {
    return Prefs().GetFloat(prefkey::DailyMissionAmount(slot), 0);
}
void PersistenData::SetMissionAmount(int slot, float amount) {
    Prefs().SetFloat(prefkey::DailyMissionAmount(slot), amount);
}
float PersistenData::MissionProgress(int slot) {
    return Prefs().GetFloat(prefkey::DailyMissionProgress(slot), 0);
}
void PersistenData::SetMissionProgress(int slot, float progress) {
    Prefs().SetFloat(prefkey::DailyMissionProgress(slot), progress);
}
bool PersistenData::MissionCollected(int slot) {
    return Prefs().GetInt(prefkey::DailyMissionCollect(slot), 0) == 1;
}
void PersistenData::SetMissionCollected(int slot, bool collected) {
    Prefs().SetInt(prefkey::DailyMissionCollect(slot), collected ? 1 : 0);
}

int PersistenData::PlayerRate() {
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
