// The post-game pay: the reward computed and paid in one write.
#include <gtest/gtest.h>

#include <vector>

#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/Prefs.h"
#include "progress/Economy.h"
#include "progress/PersistenData.h"
#include "progress/SavedRanges.h"

namespace rf {
namespace {

// Checks that Economy::PayPostGame adds the computed reward to the saved coins with a single
// change event. The constructor installs the store and a listener that collects each announced
// balance; the destructor removes the listener, keyed by this, before the fixture goes away.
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

TEST_F(EconomyTest, PostGamePayIsTheRewardsTotalAddedOnce) {
    PersistenData::SetCoin(1000);
    // Drops the event fired by SetCoin, leaving just the one from the payment.
    changes.clear();
    const PostGameReward r = Economy::PayPostGame(3, true, 2, 180, 1);
    EXPECT_EQ(r.total, PostGameReward::Compute(3, true, 2, 180, 1).total);
    EXPECT_GT(r.total, 0);
    EXPECT_EQ(PersistenData::Coin(), 1000 + r.total);
    EXPECT_EQ(changes, std::vector<int>{1000 + r.total});

    // Starting 10 below the limit, the payment has to be cut short.
    PersistenData::SetCoin(saved::kCoins.hi - 10);
    Economy::PayPostGame(3, true, 2, 180, 1);
    EXPECT_EQ(PersistenData::Coin(), saved::kCoins.hi) << "a full purse stops at the top instead of wrapping";
}

}  // namespace
}  // namespace rf
