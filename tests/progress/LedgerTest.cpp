// The one door for coins and items: what each operation charges and grants, and what it refuses.
#include <gtest/gtest.h>

#include <vector>

#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/Prefs.h"
#include "progress/Ledger.h"
#include "progress/PersistenData.h"
#include "progress/SavedRanges.h"

namespace rf {
namespace {

class LedgerTest : public ::testing::Test {
  protected:
    MemoryPreferenceStore store;
    std::vector<int> changes;
    LedgerTest() {
        SetPrefs(&store);
        PersistenData::OnCoinChange.Add(this, [this](int c) { changes.push_back(c); });
    }
    ~LedgerTest() override {
        PersistenData::OnCoinChange.Remove(this);
        SetPrefs(nullptr);
    }
};

TEST_F(LedgerTest, PostGamePayIsTheRewardsTotalAddedOnce) {
    PersistenData::SetCoin(1000);
    changes.clear();
    const PostGameReward r = Ledger::PayPostGame(3, true, 2, 180, 1);
    EXPECT_EQ(r.total, PostGameReward::Compute(3, true, 2, 180, 1).total);
    EXPECT_GT(r.total, 0);
    EXPECT_EQ(PersistenData::Coin(), 1000 + r.total);
    EXPECT_EQ(changes, std::vector<int>{1000 + r.total});

    PersistenData::SetCoin(saved::kCoins.hi - 10);
    Ledger::PayPostGame(3, true, 2, 180, 1);
    EXPECT_EQ(PersistenData::Coin(), saved::kCoins.hi) << "a full purse stops at the top instead of wrapping";
}

}  // namespace
}  // namespace rf
