#pragma once
// The one door for the player's earnings and belongings: every change of the coin balance, of owned
// weapons and outfits and their levels, and of power-up counts goes through here. Each operation is one
// transaction of the preference store, so what is paid and what it pays for reach the disk together or
// not at all (a kill at any moment leaves the state before or the state after, never coins gone without
// the item), and the operations a screen confirms wait until the change is on disk before they return.
//
// When the disk cannot take a change (full, locked), the change stays in effect for this session and the
// store keeps trying; the store's own log lines say so once.
#include "progress/PostGameReward.h"
#include "progress/PowerUp.h"

namespace rf {

struct CatalogWeapon;
struct OutfitData;
class Mission;

class Ledger {
  public:
    Ledger() = delete;

    /// Adds `amount` coins (a negative amount takes coins, down to 0 at most), held within the saved range
    /// instead of wrapping; saved before it returns. Rewards and adverts. Returns the new balance.
    static int AddCoins(int amount);
    /// The finished level's reward computed from the player's statistics and paid at once, saved before
    /// the result screen shows it.
    static PostGameReward PayPostGame(int level, bool win, int kills, float damage, int headShots);

    /// Buys a weapon not owned yet for its coin price, at level 0; with no weapon chosen, it becomes the
    /// weapon matches start with. False, with nothing charged, when it is owned already, not sold for
    /// coins, or the balance cannot cover it.
    static bool BuyWeapon(const CatalogWeapon& weapon);
    /// Raises an owned weapon below `maxLevel` by one level for its upgrade price. False, with nothing
    /// charged, otherwise.
    static bool UpgradeWeapon(const CatalogWeapon& weapon, int maxLevel);
    /// The advert's upgrade: one level for no coins, for an owned weapon below `maxLevel`.
    static bool GiveWeaponUpgrade(int weaponID, int maxLevel);
    /// Buys an outfit not owned yet for its price and wears it. False, with nothing charged, otherwise.
    static bool BuyOutfit(const OutfitData& outfit);
    /// Buys one power-up for its price; it waits under its bought key until the next match moves it.
    static bool BuyPowerUp(const PowerUp& powerUp);

    /// Pays a finished mission not collected yet and marks it collected; false, changing nothing, otherwise.
    static bool CollectMission(const Mission& mission);
    /// Pays the daily gift of card `day` and records today's collection of it.
    static void CollectDailyGift(int day, int coins);

    /// Adds each bought power-up (1 or more) to its match stock and sets the bought count back to 0, in the
    /// order heal, immortal, freeze; one transaction, so a power-up is never counted twice or lost.
    static void MoveBoughtPowerUpsToStock();
    /// Takes one power-up of `type` from the match stock; false when none is left. Not waited for: it runs
    /// in the middle of a fight, and a kill that loses it hands the power-up back.
    static bool UsePowerUp(PowerUpType type);

    /// Waits until every change saved so far is on disk (a setting, the day's new missions); false when
    /// the store could not write it yet.
    static bool Save();
};

}  // namespace rf
