#include "progress/Ledger.h"

#include "engine/Log.h"
#include "engine/Math.h"
#include "platform/prefs/Prefs.h"
#include "progress/CatalogWeapon.h"
#include "progress/Mission.h"
#include "progress/OutfitData.h"
#include "progress/PersistenData.h"
#include "progress/SavedRanges.h"

namespace rf {

namespace {

/// One transaction of the store for the life of the object; Commit ends it and waits for the disk.
class Change {
  public:
    Change() { Prefs().BeginTransaction(); }
    ~Change() {
        if (open) Prefs().EndTransaction();
    }
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;

    /// Ends the transaction and waits until it is on disk. A failure is the store's to report (once, for
    /// as long as writes fail); the change stays in effect and is written when the disk takes it.
    bool Commit() {
        open = false;
        Prefs().EndTransaction();
        return Prefs().Flush();
    }

  private:
    bool open = true;
};

/// Takes `price` coins when the balance covers it; false (and nothing changes) otherwise or for a negative
/// price.
bool Spend(int price) {
    int coins = PersistenData::Coin();
    if (price < 0 || coins < price) return false;
    PersistenData::SetCoin(coins - price);
    return true;
}

void Add(int amount) {
    PersistenData::SetCoin(SaturatingAdd(PersistenData::Coin(), amount));
}

}  // namespace

int Ledger::AddCoins(int amount) {
    Change change;
    Add(amount);
    change.Commit();
    return PersistenData::Coin();
}

PostGameReward Ledger::PayPostGame(int level, bool win, int kills, float damage, int headShots) {
    const PostGameReward r = PostGameReward::Compute(level, win, kills, damage, headShots);
    AddCoins(r.total);
    return r;
}

bool Ledger::BuyWeapon(const CatalogWeapon& weapon) {
    if (weapon.priceCoin <= 0 || PersistenData::GetWeaponLevel(weapon.id) >= 0) return false;
    Change change;
    if (!Spend(weapon.priceCoin)) return false;
    PersistenData::SetWeaponLevel(weapon.id, 0);
    // With no weapon chosen yet, the one just bought is what the next match starts with.
    if (PersistenData::UsingWeapon() == -1) PersistenData::SetUsingWeapon(weapon.id);
    change.Commit();
    return true;
}

bool Ledger::UpgradeWeapon(const CatalogWeapon& weapon, int maxLevel) {
    const int level = PersistenData::GetWeaponLevel(weapon.id);
    if (level < 0 || level >= maxLevel) return false;
    Change change;
    if (!Spend(weapon.PriceUpgrade(level))) return false;
    PersistenData::SetWeaponLevel(weapon.id, level + 1);
    change.Commit();
    return true;
}

bool Ledger::GiveWeaponUpgrade(int weaponID, int maxLevel) {
    const int level = PersistenData::GetWeaponLevel(weaponID);
    if (level < 0 || level >= maxLevel) return false;
    Change change;
    PersistenData::SetWeaponLevel(weaponID, level + 1);
    change.Commit();
    return true;
}

bool Ledger::BuyOutfit(const OutfitData& outfit) {
    if (outfit.price <= 0 || PersistenData::GetOutfitLevel(outfit.id) >= 0) return false;
    Change change;
    if (!Spend(outfit.price)) return false;
    PersistenData::SetOutfitLevel(outfit.id, 0);
    PersistenData::SetUsingOutfit(outfit.id);  // a bought outfit is worn at once
    change.Commit();
    return true;
}

bool Ledger::BuyPowerUp(const PowerUp& powerUp) {
    if (powerUp.price <= 0) return false;
    Change change;
    if (!Spend(powerUp.price)) return false;
    powerUp.SetAmount(SaturatingAdd(powerUp.Amount(), 1));
    change.Commit();
    return true;
}

bool Ledger::CollectMission(const Mission& mission) {
    if (!mission.IsDone() || mission.Collected()) return false;
    Change change;
    Add(mission.Reward());
    mission.SetCollected(true);
    change.Commit();
    return true;
}

void Ledger::CollectDailyGift(int day, int coins) {
    Change change;
    Add(coins);
    PersistenData::SaveRewardProgress(day);
    change.Commit();
}

void Ledger::MoveBoughtPowerUpsToStock() {
    Change change;
    bool moved = false;
    for (PowerUpType type : {PowerUpType::Heal, PowerUpType::Immortal, PowerUpType::Freeze}) {
        const std::string key = PowerUp::PrefKeyOf(type);
        int bought = PersistenData::ReadInRange(key, 0, saved::kPowerUpCount);
        if (bought < 1) continue;
        PersistenData::SetPowerUpStock(type, SaturatingAdd(PersistenData::PowerUpStock(type), bought));
        PersistenData::WriteInRange(key, 0, saved::kPowerUpCount);
        moved = true;
    }
    if (moved) change.Commit();
}

bool Ledger::UsePowerUp(PowerUpType type) {
    const int stock = PersistenData::PowerUpStock(type);
    if (stock < 1) return false;  // never below zero, never free
    PersistenData::SetPowerUpStock(type, stock - 1);
    return true;
}

bool Ledger::Save() {
    return Prefs().Flush();
}

}  // namespace rf
