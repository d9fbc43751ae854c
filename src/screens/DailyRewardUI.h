#pragma once
// The daily gift: on the first start of a calendar day a row of day cards offers today's coins, taken
// plainly or doubled after a rewarded advert watched to the end. Only one of the two ever pays (see
// DailyRewardCalendar); the panel goes once the gift is taken.
#include <vector>

#include "engine/Object.h"
#include "screens/GameUI.h"

namespace rf {

class MatchControl;

class Button;
class DailyRewardPrefab;

class DailyRewardUI : public GameUI {
  public:
    /// The match these controls drive; the match controller of the scene hands itself over when it wakes.
    Ref<MatchControl> match;
    /// Coins of each calendar day, in order.
    std::vector<int> rewards;
    /// The day cards, in order. The calendar is as long as both lists allow; extra cards are hidden.
    std::vector<Ref<DailyRewardPrefab>> rewardItems;
    /// Index of the card offered today.
    int rewardDay = 0;
    Ref<Button> collectButton, watchAdsButton;

    /// Shows the gift when today is later than the last collection and no match is being played.
    void CheckToShowDailyReward();
    /// Shows the calendar with `day`'s card offered.
    void ShowDay(int day);
    void Collect();
    /// Asks for a rewarded advert; watching it to the end collects the doubled gift.
    void WatchAds();
    void CompleteMethod();
    void CollectX2();
    /// Days in the calendar.
    int Length() const;
    /// The back key waits for a choice while the gift shows (it neither quits nor skips the gift).
    bool Back() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void Pay(int coins);
};

}  // namespace rf
