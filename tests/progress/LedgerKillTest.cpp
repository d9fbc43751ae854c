// Killing the game at every write and every commit of what earns or spends coins: each restart finds the
// state from before the change or from after it, never coins gone without what they paid for, and a
// store that passes SQLite's integrity check.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "../platform/prefs/RawDatabase.h"
#include "platform/os/Clock.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "engine/Runtime.h"
#include "progress/CatalogWeapon.h"
#include "progress/DailyMissionController.h"
#include "progress/DailyRewardCalendar.h"
#include "progress/Ledger.h"
#include "progress/Mission.h"
#include "progress/OutfitData.h"
#include "progress/PersistenData.h"
#include "progress/PowerUp.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace rf {
namespace {

using PD = PersistenData;
constexpr int kMaxLevel = 19;

// The child's countdown to its own kill, and where it tells the parent which point it died at.
int gPointsLeft = INT_MAX;
int gReportFd = -1;

void KillAtNthPoint(PrefsFaultPoint point) {
    if (--gPointsLeft != 0) return;
    const char what = static_cast<char>(point);
    if (gReportFd >= 0 && write(gReportFd, &what, 1) != 1) _exit(5);
    raise(SIGKILL);
}

/// A small catalog: what the child buys and what the parent values the player's belongings at.
struct Catalog {
    std::vector<CatalogWeapon> weapons;
    std::vector<OutfitData> outfits;
    std::vector<PowerUp> powerUps;
    Catalog() {
        for (int i = 0; i < 4; ++i) {
            CatalogWeapon w;
            w.id = i;
            w.priceCoin = 400 + 300 * i;
            weapons.push_back(w);
        }
        for (int i = 0; i < 3; ++i) {
            OutfitData o;
            o.id = i;
            o.price = i == 0 ? 0 : 500 * i;  // outfit 0 is everyone's from the start
            outfits.push_back(o);
        }
        for (PowerUpType t : {PowerUpType::Heal, PowerUpType::Immortal, PowerUpType::Freeze}) {
            PowerUp p;
            p.type = t;
            p.price = 150 + 50 * static_cast<int>(t);
            powerUps.push_back(p);
        }
    }

    /// Coins plus what every owned item cost: a purchase moves value from one to the other, so this only
    /// ever grows while nothing is used up.
    long long Wealth() const {
        long long sum = PD::Coin();
        for (const CatalogWeapon& w : weapons) {
            int level = PD::GetWeaponLevel(w.id);
            if (level < 0) continue;
            sum += w.priceCoin;
            for (int k = 0; k < level; ++k) sum += w.PriceUpgrade(k);
        }
        for (const OutfitData& o : outfits)
            if (PD::GetOutfitLevel(o.id) >= 0) sum += o.price;
        for (const PowerUp& p : powerUps)
            sum += static_cast<long long>(p.price) * (p.Amount() + PD::PowerUpStock(p.type));
        return sum;
    }
};

LocalDateTime DayNumber(int k) {
    return {2026 + k / 336, 1 + (k % 336) / 28, 1 + k % 28};
}

/// Every row of the store in key order.
std::string Dump(const std::string& path) {
    test::RawDatabase raw(path);
    return raw.Text(
        "SELECT group_concat(key || '=' || quote(value), ';') FROM (SELECT key, value FROM prefs ORDER BY "
        "key)");
}

std::string IntegrityOf(const std::string& path) {
    test::RawDatabase raw(path);
    return raw.Text("PRAGMA integrity_check");
}

/// The child's view of its store: every write or transaction made outside a transaction is committed on
/// its own before the next one starts, as when the writer thread is always quick to take it. A change
/// that is not one transaction then always shows its parts on disk, instead of only when the timing of
/// the writer's batches happens to split it.
class CommitEachAlone final : public IPreferenceStore {
  public:
    explicit CommitEachAlone(IPreferenceStore& store) : inner(store) {}
    int GetInt(const std::string& k, int d) const override { return inner.GetInt(k, d); }
    float GetFloat(const std::string& k, float d) const override { return inner.GetFloat(k, d); }
    std::string GetString(const std::string& k, const std::string& d) const override {
        return inner.GetString(k, d);
    }
    bool SetInt(const std::string& k, int v) override { return Done(inner.SetInt(k, v)); }
    bool SetFloat(const std::string& k, float v) override { return Done(inner.SetFloat(k, v)); }
    bool SetString(const std::string& k, const std::string& v) override {
        return Done(inner.SetString(k, v));
    }
    bool HasKey(const std::string& k) const override { return inner.HasKey(k); }
    bool DeleteKey(const std::string& k) override { return Done(inner.DeleteKey(k)); }
    bool DeleteAll() override { return Done(inner.DeleteAll()); }
    void BeginTransaction() override {
        ++depth;
        inner.BeginTransaction();
    }
    void EndTransaction() override {
        inner.EndTransaction();
        --depth;
        Done(true);
    }
    bool Flush() override { return inner.Flush(); }

  private:
    bool Done(bool ok) {
        if (depth == 0) inner.Flush();
        return ok;
    }
    IPreferenceStore& inner;
    int depth = 0;
};

enum class Ending { Killed, Finished, Failed };

/// Runs `work` in a child process on the store in `folder`, killed at its `killAt`-th fault point (never
/// with INT_MAX); the point it died at lands in `point`.
Ending RunChild(const std::string& folder, int killAt, LocalDateTime today, const std::function<void()>& work,
                PrefsFaultPoint* point = nullptr) {
    int fds[2];
    if (pipe(fds) != 0) return Ending::Failed;
    pid_t pid = fork();
    if (pid < 0) return Ending::Failed;
    if (pid == 0) {
        close(fds[0]);
        static FixedClock clock;
        clock.Set(today);
        SetClock(&clock);
        // Never destroyed: the child ends by _exit or a kill, as the game would.
        auto* store = new SqlitePreferenceStore(SqlitePreferenceStore::PathIn(folder));
        if (!store->IsPersistent()) _exit(2);
        SetPrefs(new CommitEachAlone(*store));
        gReportFd = fds[1];
        gPointsLeft = killAt;
        PrefsDatabase::faultHook = KillAtNthPoint;
        work();
        _exit(7);
    }
    close(fds[1]);
    char what = -1;
    bool reported = read(fds[0], &what, 1) == 1;
    close(fds[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return Ending::Failed;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 7) return Ending::Finished;
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL || !reported) return Ending::Failed;
    if (point) *point = static_cast<PrefsFaultPoint>(what);
    return Ending::Killed;
}

class LedgerKill : public ::testing::Test {
  protected:
    test::TempFolder base, work;
    Catalog catalog;
    const LocalDateTime today{2026, 5, 10};
    std::string basePath = SqlitePreferenceStore::PathIn(base.path());
    std::string workPath = SqlitePreferenceStore::PathIn(work.path());

    void SetUp() override {
        // A player with coins, one weapon owned at level 2, two heal power-ups bought, a finished mission of
        // yesterday waiting to be collected and yesterday's gift collected.
        SqlitePreferenceStore store(basePath);
        SetPrefs(&store);
        PD::SetCoin(5000);
        PD::SetWeaponLevel(1, 2);
        PD::SetOutfitLevel(0, 0);
        catalog.powerUps[0].SetAmount(2);
        PD::SetMissionType(0, static_cast<int>(MissionType::Kill));
        PD::SetMissionAmount(0, 20);
        PD::SetMissionProgress(0, 20);
        PD::SetMissionCollected(0, false);
        PD::SetMissionDay({2026, 5, 9});
        store.SetString("DailyRewardDay", "2026:5:9:1");
        SetPrefs(nullptr);
    }

    void CopyBase() {
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(workPath + suffix);
        fs::copy_file(basePath, workPath);
    }
};

TEST_F(LedgerKill, AKillAtAnyWriteOrCommitLeavesTheStateBeforeOrAfter) {
    struct Case {
        const char* name;
        std::function<void(const Catalog&)> run;
    };
    const Case cases[] = {
        {"a weapon purchase", [](const Catalog& c) { Ledger::BuyWeapon(c.weapons[2]); }},
        {"an upgrade", [](const Catalog& c) { Ledger::UpgradeWeapon(c.weapons[1], kMaxLevel); }},
        {"an outfit purchase", [](const Catalog& c) { Ledger::BuyOutfit(c.outfits[2]); }},
        {"a power-up purchase", [](const Catalog& c) { Ledger::BuyPowerUp(c.powerUps[1]); }},
        {"the post-game reward", [](const Catalog&) { Ledger::PayPostGame(3, true, 4, 250, 2); }},
        {"a mission collection", [](const Catalog&) { Ledger::CollectMission(Mission(0)); }},
        {"a daily gift", [](const Catalog&) { DailyRewardCalendar::Collect(2, 300); }},
        {"bought power-ups moved to the stock", [](const Catalog&) { Ledger::MoveBoughtPowerUpsToStock(); }},
        {"a new day's missions",
         [](const Catalog&) {
             Runtime runtime;
             runtime.scene().CreateObject("Missions")->AddComponent<DailyMissionController>()->RefreshDay();
         }},
    };
    const std::string before = Dump(basePath);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CopyBase();
        ASSERT_EQ(RunChild(work.path(), INT_MAX, today, [&] { c.run(catalog); }), Ending::Finished);
        const std::string after = Dump(workPath);
        ASSERT_NE(after, before) << "the change did something";

        int kills = 0, endedBefore = 0, endedAfter = 0;
        for (int n = 1;; ++n) {
            SCOPED_TRACE("killed at fault point " + std::to_string(n));
            CopyBase();
            PrefsFaultPoint point{};
            Ending e = RunChild(
                work.path(), n, today, [&] { c.run(catalog); }, &point);
            ASSERT_NE(e, Ending::Failed);
            if (e == Ending::Finished) break;  // the change has fewer points than n
            ++kills;
            ASSERT_EQ(IntegrityOf(workPath), "ok");
            const std::string found = Dump(workPath);
            EXPECT_TRUE(found == before || found == after)
                << "found  " << found << "\nbefore " << before << "\nafter  " << after;
            endedBefore += found == before;
            endedAfter += found == after;
            if (point == PrefsFaultPoint::AfterCommit) {
                EXPECT_EQ(found, after) << "a committed change is kept";
            }
            if (point == PrefsFaultPoint::BeforeCommit) {
                EXPECT_EQ(found, before);
            }
        }
        EXPECT_GE(kills, 3) << "a write, the moment before its commit and the moment after";
        EXPECT_GE(endedBefore, 2);
        EXPECT_GE(endedAfter, 1);
        SqlitePreferenceStore reopened(workPath);
        EXPECT_TRUE(reopened.MovedAsidePath().empty()) << "a kill never makes the store look damaged";
    }
}

TEST_F(LedgerKill, AHundredKillsAtRandomPointsLoseNothing) {
    CopyBase();
    std::mt19937 rng(20270103);
    long long wealth;
    {
        SqlitePreferenceStore store(workPath);
        SetPrefs(&store);
        wealth = catalog.Wealth();
        SetPrefs(nullptr);
    }
    const long long startWealth = wealth;
    const int kills = 100;
    std::map<PrefsFaultPoint, int> byPoint;
    int integrityOk = 0, rounds = 0;
    long long smallestGain = LLONG_MAX;  // from one restart to the next
    for (int kill = 0; kill < kills; ++rounds) {
        ASSERT_LT(rounds, 2 * kills) << "the children keep finishing without being killed";
        const int killAt = std::uniform_int_distribution<int>(1, 60)(rng);
        const unsigned seed = rng();
        int dayNumber = 60 * rounds;  // every round starts on a later day, so the gift is due again
        // Purchases, upgrades, rewards, advert coins, missions and gifts in a random order, until killed.
        auto play = [&] {
            std::mt19937 r(seed);
            for (int step = 0;; ++step) {
                const int pick = std::uniform_int_distribution<int>(0, 8)(r);
                const int item = std::uniform_int_distribution<int>(0, 3)(r);
                switch (pick) {
                    case 0:
                        Ledger::BuyWeapon(catalog.weapons[item]);
                        break;
                    case 1:
                        Ledger::UpgradeWeapon(catalog.weapons[item], kMaxLevel);
                        break;
                    case 2:
                        Ledger::BuyOutfit(catalog.outfits[item % 3]);
                        break;
                    case 3:
                        Ledger::BuyPowerUp(catalog.powerUps[item % 3]);
                        break;
                    case 4:
                        Ledger::PayPostGame(item, item % 2 == 0, item * 3, 100.0f * item, item);
                        break;
                    case 5:
                        Ledger::AddCoins(250);  // the shop's advert
                        break;
                    case 6: {
                        Mission m(step % 3, MissionType::Kill);  // a fresh mission, finished at once
                        m.SetCurrentProgress(m.Amount());
                        Ledger::CollectMission(m);
                        break;
                    }
                    case 7: {
                        static FixedClock* clock = nullptr;
                        if (!clock) clock = new FixedClock;
                        clock->Set(DayNumber(++dayNumber));
                        SetClock(clock);
                        DailyRewardCalendar::Collect(DailyRewardCalendar::OfferedDay(7), 100 + 50 * item);
                        break;
                    }
                    default:
                        Ledger::MoveBoughtPowerUpsToStock();
                }
            }
        };
        PrefsFaultPoint point{};
        Ending e = RunChild(work.path(), killAt, DayNumber(dayNumber), play, &point);
        ASSERT_NE(e, Ending::Failed);
        if (e != Ending::Killed) continue;
        ++kill;
        ++byPoint[point];
        const std::string integrity = IntegrityOf(workPath);
        EXPECT_EQ(integrity, "ok") << "kill " << kill;
        integrityOk += integrity == "ok";
        SqlitePreferenceStore store(workPath);
        ASSERT_TRUE(store.MovedAsidePath().empty());
        SetPrefs(&store);
        const long long now = catalog.Wealth();
        SetPrefs(nullptr);
        EXPECT_GE(now, wealth) << "kill " << kill << " at point " << killAt << " lost " << wealth - now
                               << " coins";
        smallestGain = std::min(smallestGain, now - wealth);
        wealth = now;
    }
    std::cout << kills << " kills in " << rounds << " runs (after a write "
              << byPoint[PrefsFaultPoint::AfterWrite] << ", before a commit "
              << byPoint[PrefsFaultPoint::BeforeCommit] << ", after a commit "
              << byPoint[PrefsFaultPoint::AfterCommit] << "); coins plus items " << startWealth << " -> "
              << wealth << ", smallest change from one restart to the next " << smallestGain
              << "; integrity_check ok " << integrityOk << "/" << kills << "\n";
}

}  // namespace
}  // namespace rf
