// The coin economy: adding coins, the refusals that keep a balance sound, and the post-game pay.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/Prefs.h"
#include "progress/Economy.h"
#include "progress/PersistenData.h"

namespace rf {
namespace {

class EconomyTest : public ::testing::Test {
  protected:
    MemoryPreferenceStore store;
    std::vector<int> changes;
    EconomyTest() {
        SetPrefs(&store);
        PersistenData::OnCoinChange.Add(this, [this](int c) { changes.push_back(c); });
    }
    ~EconomyTest() override {
        PersistenData::OnCoinChange.Remove(this);
        SetPrefs(nullptr);
    }
};

TEST_F(EconomyTest, AddCoinsAddsRefusesNegativesAndNeverWraps) {
    struct Case {
        const char* what;
        int balance, amount, after;
        bool written;
    } cases[] = {
        {"adds", 120, 30, 150, true},
        {"zero changes nothing", 120, 0, 120, false},
        {"a negative amount is refused", 120, -50, 120, false},
        {"stops at the largest int", INT_MAX - 5, 10, INT_MAX, true},
        {"exactly to the top", INT_MAX - 10, 10, INT_MAX, true},
    };
    for (const Case& c : cases) {
        PersistenData::SetCoin(c.balance);
        changes.clear();
        EXPECT_EQ(Economy::AddCoins(c.amount), c.after) << c.what;
        EXPECT_EQ(PersistenData::Coin(), c.after) << c.what;
        EXPECT_EQ(changes.size(), c.written ? 1u : 0u) << c.what << ": one change event per write";
    }
}

TEST_F(EconomyTest, PostGamePayIsTheRewardsTotalAddedOnce) {
    PersistenData::SetCoin(1000);
    changes.clear();
    const PostGameReward r = Economy::PayPostGame(3, true, 2, 180, 1);
    EXPECT_EQ(r.total, PostGameReward::Compute(3, true, 2, 180, 1).total);
    EXPECT_GT(r.total, 0);
    EXPECT_EQ(PersistenData::Coin(), 1000 + r.total);
    EXPECT_EQ(changes, std::vector<int>{1000 + r.total});
}

}  // namespace
}  // namespace rf
