// The one door for coins and items: each operation is one transaction of the store holding the coins and
// what they pay for, waited for before it returns; a refused one writes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/Prefs.h"
#include "progress/CatalogWeapon.h"
#include "progress/Ledger.h"
#include "progress/Mission.h"
#include "progress/OutfitData.h"
#include "progress/PersistenData.h"
#include "progress/SavedRanges.h"

namespace rf {
namespace {

using PD = PersistenData;

/// A store in memory that records which keys each transaction wrote (a write outside one is a
/// transaction of its own) and whether it was waited for.
class RecordingStore final : public IPreferenceStore {
  public:
    // One committed unit as the tests see it: the keys written, each counted once however often it
    // was set, and whether a Flush came after it.
    struct Transaction {
        std::set<std::string> keys;
        bool waited = false;
    };
    // Finished transactions in commit order; those that wrote nothing are left out.
    std::vector<Transaction> done;
    // Holds the actual values. Writing to it directly bypasses the recording.
    MemoryPreferenceStore values;

    int GetInt(const std::string& k, int d) const override { return values.GetInt(k, d); }
    float GetFloat(const std::string& k, float d) const override { return values.GetFloat(k, d); }
    std::string GetString(const std::string& k, const std::string& d) const override {
        return values.GetString(k, d);
    }
    // Wrote returns true, so the && goes on to the real write; the key is recorded even if that
    // write then reports failure.
    bool SetInt(const std::string& k, int v) override { return Wrote(k) && values.SetInt(k, v); }
    bool SetFloat(const std::string& k, float v) override { return Wrote(k) && values.SetFloat(k, v); }
    bool SetString(const std::string& k, const std::string& v) override {
        return Wrote(k) && values.SetString(k, v);
    }
    bool HasKey(const std::string& k) const override { return values.HasKey(k); }
    bool DeleteKey(const std::string& k) override { return Wrote(k) && values.DeleteKey(k); }
    // No single key is named here, so "*" stands for the whole store in the record.
    bool DeleteAll() override { return Wrote("*") && values.DeleteAll(); }
    void BeginTransaction() override {
        // Only the outermost begin starts a new record; nested ones add their keys to the one
        // already open.
        if (depth++ == 0) open = {};
    }
    void EndTransaction() override {
        // Closes the record at the outermost end. An operation that opens a transaction and then
        // refuses without writing leaves no trace in done.
        if (--depth == 0 && !open.keys.empty()) done.push_back(open);
    }
    bool Flush() override {
        // Marks only the newest finished transaction. A Flush made while one is still open does
        // not count for it, so waited proves the flush came after the outermost end.
        if (!done.empty()) done.back().waited = true;
        return true;
    }

  private:
    // Files a key under the open transaction or, outside one, as a finished transaction of its
    // own, which makes a split change show up as several entries.
    bool Wrote(const std::string& key) {
        if (depth > 0)
            open.keys.insert(key);
        else
            done.push_back({{key}, false});
        return true;
    }
    int depth = 0;
    Transaction open;
};

class LedgerTest : public ::testing::Test {
  protected:
    RecordingStore store;
    std::vector<int> changes;
    CatalogWeapon weapon, owned;
    OutfitData outfit;
    PowerUp powerUp;
    LedgerTest() {
        SetPrefs(&store);
        // Registered under this, the same key the destructor removes it by; left in place it would
        // push into a destroyed vector.
        PD::OnCoinChange.Add(this, [this](int c) { changes.push_back(c); });
        weapon.id = 2;
        weapon.priceCoin = 1000;
        owned.id = 1;
        owned.priceCoin = 500;
        outfit.id = 3;
        outfit.price = 700;
        powerUp.type = PowerUpType::Immortal;
        powerUp.price = 150;
        // Comes last because it writes through the installed store and uses owned.id.
        Seed();
    }
    /// The saved state every case starts from.
    void Seed() {
        store.values.DeleteAll();
        PD::SetCoin(5000);
        PD::SetWeaponLevel(owned.id, 2);
        PD::SetMissionType(0, static_cast<int>(MissionType::Kill));
        PD::SetMissionAmount(0, 20);
        PD::SetMissionProgress(0, 20);
        store.values.SetInt("PowerUpHeal", 2);
        // The setters above are recorded and may announce coins, so both logs are emptied after
        // them, not before.
        store.done.clear();
        changes.clear();
    }
    ~LedgerTest() override {
        // Runs before the members are destroyed, so neither the listener nor the global store
        // pointer outlives what it refers to.
        PD::OnCoinChange.Remove(this);
        SetPrefs(nullptr);
    }
};

TEST_F(LedgerTest, EachChangeIsOneTransactionWithWhatItPaysForAndIsWaitedFor) {
    struct Case {
        const char* name;
        std::function<bool()> run;
        std::set<std::string> keys;
        int coins;  // the balance after it
    };
    // Expected balances start from the seeded 5000, e.g. 5000 - 700 = 4300 for the outfit. The
    // upgrade pays PriceUpgrade(2) because the owned weapon is at level 2.
    const Case cases[] = {
        {"weapon", [&] { return Ledger::BuyWeapon(weapon); }, {"UserCoin", "UsingWeapon", "Weapon2"}, 4000},
        {"upgrade",
         [&] { return Ledger::UpgradeWeapon(owned, 19); },
         {"UserCoin", "Weapon1"},
         5000 - owned.PriceUpgrade(2)},
        {"outfit", [&] { return Ledger::BuyOutfit(outfit); }, {"UserCoin", "Outfit3", "UsingOutfit"}, 4300},
        {"power-up", [&] { return Ledger::BuyPowerUp(powerUp); }, {"UserCoin", "PowerUpImmortal"}, 4850},
        {"advert coins", [&] { return Ledger::AddCoins(250) == 5250; }, {"UserCoin"}, 5250},
        {"mission",
         [&] { return Ledger::CollectMission(Mission(0)); },
         {"UserCoin", "DailyMissionCollect0"},
         5000 + Mission(0).Reward()},
        {"daily gift",
         [&] {
             Ledger::CollectDailyGift(2, 300);
             return true;
         },
         {"UserCoin", "DailyRewardDay"},
         5300},
        {"power-ups to stock",
         [&] {
             Ledger::MoveBoughtPowerUpsToStock();
             return true;
         },
         {"HealPowerUps", "PowerUpHeal"},
         5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the full 5000, so its expected balance does not depend on the
        // cases before it.
        Seed();
        ASSERT_TRUE(c.run());
        // Must stop the test on a mismatch, since done[0] is read next.
        ASSERT_EQ(store.done.size(), 1u);
        // Exact equality: an extra key fails as surely as a missing one.
        EXPECT_EQ(store.done[0].keys, c.keys);
        EXPECT_TRUE(store.done[0].waited) << "on disk before the screen shows it";
        EXPECT_EQ(PD::Coin(), c.coins);
    }
}

TEST_F(LedgerTest, ARefusedChangeChargesAndWritesNothing) {
    PD::SetMissionCollected(0, true);
    CatalogWeapon dear = weapon;
    // One more than the seeded 5000, the smallest price that must be refused.
    dear.priceCoin = 5001;
    CatalogWeapon free = weapon;
    free.priceCoin = 0;
    // Drops the record of marking the mission collected, so anything found later comes from a
    // refused call.
    store.done.clear();
    struct Case {
        const char* name;
        std::function<bool()> run;
    };
    const Case cases[] = {
        {"an owned weapon with coins to spare", [&] { return Ledger::BuyWeapon(owned); }},
        {"one coin short", [&] { return Ledger::BuyWeapon(dear); }},
        {"not sold for coins", [&] { return Ledger::BuyWeapon(free); }},
        {"an upgrade past the top level", [&] { return Ledger::UpgradeWeapon(owned, 2); }},
        {"an upgrade of a weapon not owned", [&] { return Ledger::UpgradeWeapon(weapon, 19); }},
        {"a mission collected already", [&] { return Ledger::CollectMission(Mission(0)); }},
    };
    // No reseeding between cases: a refusal must leave the state as it was for the next one.
    for (const Case& c : cases) {
        EXPECT_FALSE(c.run()) << c.name;
        EXPECT_TRUE(store.done.empty()) << c.name;
        EXPECT_EQ(PD::Coin(), 5000) << c.name;
    }
    EXPECT_EQ(PD::GetWeaponLevel(owned.id), 2);
    EXPECT_TRUE(changes.empty());
}

TEST_F(LedgerTest, PostGamePayIsTheRewardsTotalAddedOnce) {
    PD::SetCoin(1000);
    // SetCoin may itself announce a change; only the payout's is to be counted.
    changes.clear();
    const PostGameReward r = Ledger::PayPostGame(3, true, 2, 180, 1);
    EXPECT_EQ(r.total, PostGameReward::Compute(3, true, 2, 180, 1).total);
    EXPECT_GT(r.total, 0);
    EXPECT_EQ(PD::Coin(), 1000 + r.total);
    // One entry holding the new balance, so the parts of the reward are not added one by one.
    EXPECT_EQ(changes, std::vector<int>{1000 + r.total});

    // Ten below the top, so the check needs a reward of at least 10 to reach the limit.
    PD::SetCoin(saved::kCoins.hi - 10);
    Ledger::PayPostGame(3, true, 2, 180, 1);
    EXPECT_EQ(PD::Coin(), saved::kCoins.hi) << "a full purse stops at the top instead of wrapping";
}

}  // namespace
}  // namespace rf
