// Saved numbers at the extremes a damaged or edited store can hold. Run under UBSan (make test-asan), any
// overflow in the arithmetic on them fails the test run.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/Math.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/Prefs.h"
#include "progress/CatalogWeapon.h"
#include "progress/Ledger.h"
#include "progress/PersistenData.h"
#include "progress/PrefKeys.h"
#include "progress/SavedRanges.h"

namespace rf {
namespace {

using PD = PersistenData;
// The two ends of int, where a plain addition, multiplication or negation overflows. kMin has no
// positive counterpart, since -kMin is one more than kMax.
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Uses a store in memory, as nothing here depends on a file. gtest builds a new fixture for each
// test, so no saved number carries over, and TearDown removes the global pointer before the store
// member is destroyed.
class SavedRanges : public ::testing::Test {
  protected:
    MemoryPreferenceStore store;
    void SetUp() override { SetPrefs(&store); }
    void TearDown() override { SetPrefs(nullptr); }
};

// One stored number and what its accessor must make of it. The key and the accessor have to belong
// together, since the number is planted under the one and read through the other.
struct IntCase {
    std::string key;
    int stored;
    std::function<int()> read;
    int expected;
};

}  // namespace

// A value outside its range reads as the nearest end, not as the default, and one inside comes
// back unchanged.
TEST_F(SavedRanges, EveryIntReadsWithinItsRange) {
    // The lower ends differ: coins, levels to play and stocks stop at 0, while weapon levels, the
    // chosen weapon and the last group stop at -1, their value for none. So -7 as the outfit in
    // use reads 0, and kMin as the weapon in use reads -1.
    const IntCase cases[] = {
        {prefkey::UserCoin, kMax, PD::Coin, saved::kCoins.hi},
        {prefkey::UserCoin, kMin, PD::Coin, 0},
        {prefkey::UserCoin, -1, PD::Coin, 0},
        {prefkey::UserCoin, 1234, PD::Coin, 1234},
        {prefkey::QuickPlayLevel, kMax, PD::QuickPlayLevel, saved::kQuickPlayLevel.hi},
        {prefkey::QuickPlayLevel, 100'000'000, PD::QuickPlayLevel, saved::kQuickPlayLevel.hi},
        {prefkey::QuickPlayLevel, -5, PD::QuickPlayLevel, 0},
        {prefkey::HealPowerUps, kMax, PD::HealPowerUps, saved::kPowerUpCount.hi},
        {prefkey::ImmoPowerUps, kMin, PD::ImmoPowerUps, 0},
        {prefkey::FreezePowerUps, 7, PD::FreezePowerUps, 7},
        {prefkey::Weapon(3), kMax, [] { return PD::GetWeaponLevel(3); }, saved::kItemLevel.hi},
        {prefkey::Weapon(3), kMin, [] { return PD::GetWeaponLevel(3); }, -1},
        {prefkey::Outfit(2), kMax, [] { return PD::GetOutfitLevel(2); }, saved::kItemLevel.hi},
        {prefkey::UsingOutfit, -7, PD::UsingOutfit, 0},
        {prefkey::UsingWeapon, kMin, PD::UsingWeapon, -1},
        {prefkey::LastPlayedGroup, kMin, PD::LastPlayedGroup, -1},
        {prefkey::Language, kMax, PD::Language, saved::kLanguage.hi},
        {prefkey::DailyMissionType(1), kMax, [] { return PD::MissionType(1); }, saved::kMissionType.hi},
        {"PowerUpHeal", kMax, [] {
             PowerUp heal;
             heal.type = PowerUpType::Heal;
             return heal.Amount();
         }, saved::kPowerUpCount.hi},
    };
    for (const IntCase& c : cases) {
        // Several rows share a key, so a failure names the stored number as well.
        SCOPED_TRACE(c.key + " = " + std::to_string(c.stored));
        // Written straight to the store, because a setter may limit the value first, as SetCoin
        // does.
        store.SetInt(c.key, c.stored);
        EXPECT_EQ(c.read(), c.expected);
        EXPECT_EQ(store.GetInt(c.key), c.stored) << "reading leaves the stored value as it was";
    }
}

TEST_F(SavedRanges, AnOutOfRangeValueWarnsOncePerKey) {
    // The warning comes once per key for the whole process, so this key must not be used with a
    // bad value by another test here; otherwise the warning may already be spent and the count
    // would not rise.
    store.SetInt("Weapon77", kMax);
    int before = log::CountOf(log::Level::Warning);
    PD::GetWeaponLevel(77);
    PD::GetWeaponLevel(77);
    EXPECT_EQ(log::CountOf(log::Level::Warning), before + 1);
    // The message carries the key, the number found and the allowed range, which is enough to find
    // the bad record from a log.
    EXPECT_NE(log::LastLine().find("'Weapon77' holds 2147483647, outside -1..99"), std::string::npos)
        << log::LastLine();
}

// The balance is brought into range before the addition and the sum is limited again after it, so
// neither a bad save nor a huge amount can wrap round.
TEST_F(SavedRanges, CoinArithmeticSaturates) {
    struct Case {
        int balance, add, expected;
    };
    // 10 - 30 would be -20 and stops at 0. A stored kMin first reads as 0, and adding -1 still
    // gives 0. With kMax on both sides the balance first reads as the top of the range and the sum
    // stays there.
    const Case cases[] = {
        {saved::kCoins.hi, 1000, saved::kCoins.hi},
        {5, kMax, saved::kCoins.hi},
        {kMax, kMax, saved::kCoins.hi},  // the stored balance is out of range too
        {100, -30, 70},
        {10, -30, 0},
        {0, kMin, 0},
        {kMin, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " + " + std::to_string(c.add));
        store.SetInt(prefkey::UserCoin, c.balance);
        std::vector<int> seen;
        // The address of seen serves as the listener's identity. It is a new vector in each round,
        // so the listener has to be removed before the round ends.
        PD::OnCoinChange.Add(&seen, [&](int v) { seen.push_back(v); });
        Ledger::AddCoins(c.add);
        PD::OnCoinChange.Remove(&seen);
        EXPECT_EQ(PD::Coin(), c.expected);
        EXPECT_EQ(store.GetInt(prefkey::UserCoin), c.expected) << "the store holds the balance in range";
        // One event per AddCoins, even where the balance does not move, as with 1000 added to a
        // full purse. The raw SetInt above fires none.
        EXPECT_EQ(seen, std::vector<int>{c.expected});
    }
    // The setter limits the value before it is stored, so the disk never gets the oversized
    // number.
    PD::SetCoin(kMax);
    EXPECT_EQ(store.GetInt(prefkey::UserCoin), saved::kCoins.hi);
}

TEST_F(SavedRanges, AValueExactlyAtEitherEndReadsAsItselfWithoutAWarning) {
    const saved::IntRange ranges[] = {saved::kCoins, saved::kItemLevel, saved::kChosenWeapon, saved::kRewardProgress};
    int n = 0;
    for (const saved::IntRange& r : ranges) {
        for (int edge : {r.lo, r.hi}) {
            // The counter runs on across the ranges, giving edge0 to edge7. With a shared key, an
            // earlier warning could hide a later one.
            const std::string key = "edge" + std::to_string(n++);  // each key warns once a session at most
            store.SetInt(key, edge);
            const int warnings = log::CountOf(log::Level::Warning);
            EXPECT_EQ(PD::ReadInRange(key, 12345, r), edge) << key;
            // A check that wrongly took the end as outside would still limit it to the same
            // number, so only the absence of a warning reveals the mistake.
            EXPECT_EQ(log::CountOf(log::Level::Warning), warnings) << key << " holds " << edge;
        }
    }
}

// Heal has both numbers far out of range: each reads as the top, and so does their sum. Immortal
// starts one below the top and gains 5, which would pass it by 4.
TEST_F(SavedRanges, PowerUpsMovedIntoAFullStockSaturate) {
    store.SetInt(prefkey::HealPowerUps, kMax);
    store.SetInt("PowerUpHeal", kMax);
    store.SetInt(prefkey::ImmoPowerUps, saved::kPowerUpCount.hi - 1);
    store.SetInt("PowerUpImmortal", 5);
    Ledger::MoveBoughtPowerUpsToStock();
    EXPECT_EQ(PD::HealPowerUps(), saved::kPowerUpCount.hi);
    EXPECT_EQ(PD::ImmoPowerUps(), saved::kPowerUpCount.hi);
    // The bought count is emptied although the stock had no room, so what did not fit is dropped
    // and does not come back at the next move.
    EXPECT_EQ(store.GetInt("PowerUpHeal"), 0);
}

TEST_F(SavedRanges, MissionAmountsAndRecordsReadWithinRange) {
    // NaN needs its own case: it compares false with both ends of a range, so a plain clamp can
    // let it through. Here it reads as 0, while the infinities go to the matching end.
    const std::pair<float, float> amounts[] = {
        {std::nanf(""), 0}, {kInf, saved::kMaxMissionAmount}, {-kInf, 0}, {-3, 0}, {1e30f, saved::kMaxMissionAmount},
        {12.5f, 12.5f}};
    for (auto [stored, expected] : amounts) {
        SCOPED_TRACE(stored);
        store.SetFloat(prefkey::DailyMissionAmount(0), stored);
        store.SetFloat(prefkey::DailyMissionProgress(0), stored);
        EXPECT_EQ(PD::MissionAmount(0), expected);
        EXPECT_EQ(PD::MissionProgress(0), expected);
    }
    // A reward progress past the range is a damaged record, read as the default.
    store.SetString(prefkey::DailyRewardDay, "2024:3:7:2147483647");
    // The date in this record is sound. A single saved int would be limited to its range, but a
    // field of a text record is rejected together with the rest.
    EXPECT_EQ(PD::DailyRewardProgress(), -1);
    // Stars at the top of the int range neither overflow the sum nor read past the star range.
    store.SetString(prefkey::Adventure(1), "2147483647:2147483647:-2147483648");
    // The first two fields are each limited to the top star value before they are added, and the
    // negative one counts as not played, so the sum is twice the top.
    EXPECT_EQ(PD::GetAdventureStarCount(1), 2 * saved::kStars.hi);
    EXPECT_EQ(PD::GetAdventureStars(1).back(), -1);
}

// The helpers behind the limits above, taken to the values where ordinary int or float arithmetic
// would overflow or have no defined result.
TEST(SaturatingMath, IntegerAndPowerHelpersAtTheEdges) {
    EXPECT_EQ(SaturatingAdd(kMax, 1), kMax);
    EXPECT_EQ(SaturatingAdd(kMin, -1), kMin);
    // The two extremes cancel to exactly -1, so the result must not be limited just because the
    // operands are.
    EXPECT_EQ(SaturatingAdd(kMax, kMin), -1);
    EXPECT_EQ(SaturatingMul(kMax, 2), kMax);
    EXPECT_EQ(SaturatingMul(kMax, -2), kMin);
    EXPECT_EQ(SaturatingMul(kMin, -1), kMax);
    EXPECT_EQ(SaturatingMul(-3, 4), -12);
    // Halves go to the even neighbour: 2.5 to 2, 3.5 to 4, -2.5 to -2. 2147483520 is the largest
    // float below 2^31, so it must convert exactly, while larger ones stop at kMax and NaN gives
    // 0.
    const std::pair<float, int> rounds[] = {{1e30f, kMax},  {-1e30f, kMin}, {kInf, kMax},  {-kInf, kMin},
                                            {std::nanf(""), 0}, {2.5f, 2},      {3.5f, 4},     {-2.5f, -2},
                                            {2147483520.0f, 2147483520}};
    for (auto [v, expected] : rounds) EXPECT_EQ(RoundHalfEven(v), expected) << v;
    // 1.01 to the power 1e8 is infinite as a float, so the bound comes back. 1.05 squared lies
    // below its bound and is returned as it is, and a NaN base also gives the bound.
    EXPECT_EQ(BoundedPow(1.01f, 1e8f, 1e9f), 1e9f);
    EXPECT_EQ(BoundedPow(1.05f, 2.0f, 1e9f), std::pow(1.05f, 2.0f));
    EXPECT_EQ(BoundedPow(std::nanf(""), 2.0f, 7.0f), 7.0f);
}

// Covers levels past any normal play, since the saved range allows up to 99 and PriceUpgrade also
// takes a level straight from its caller.
TEST(SaturatingMath, UpgradePriceOfTheHighestLevelsFitsAnInt) {
    CatalogWeapon w;
    w.priceCoin = 1000;
    EXPECT_EQ(w.PriceUpgrade(0), 1000);
    // The price grows so steeply that the highest saved level already exceeds an int, and from
    // there it stays at kMax instead of turning negative.
    EXPECT_EQ(w.PriceUpgrade(saved::kItemLevel.hi), kMax);
    EXPECT_EQ(w.PriceUpgrade(kMax), kMax);
    EXPECT_TRUE(std::isfinite(w.WeaponDamage(saved::kItemLevel.hi)));
}

}  // namespace rf
