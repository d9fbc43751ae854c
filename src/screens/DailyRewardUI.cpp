/*
 * Offers the day's gift when one is due and pays it through the calendar, once plainly or once
 * doubled after an advert. Start runs the check, ShowDay fixes rewardDay, and both ways of
 * collecting end in Pay, which hides the panel.
 */
#include "screens/DailyRewardUI.h"

#include <algorithm>
#include <cstdint>

#include "ads/AdsManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "platform/ui/Button.h"
#include "progress/DailyRewardCalendar.h"
#include "screens/DailyRewardPrefab.h"
#include "match/MatchControl.h"

namespace rf {

void DailyRewardUI::Awake() {
    if (Button* b = collectButton.Get()) b->onClick.Add(this, [this] { Collect(); });
    if (Button* b = watchAdsButton.Get()) b->onClick.Add(this, [this] { WatchAds(); });
}

void DailyRewardUI::OnDestroy() {
    if (Button* b = collectButton.Get()) b->onClick.Remove(this);
    if (Button* b = watchAdsButton.Get()) b->onClick.Remove(this);
}

void DailyRewardUI::Start() {
    CheckToShowDailyReward();
}

int DailyRewardUI::Length() const {
    // The shorter list sets the length, so an index below it is valid in both rewards and
    // rewardItems.
    return static_cast<int>(std::min(rewards.size(), rewardItems.size()));
}

void DailyRewardUI::CheckToShowDailyReward() {
    if (!DailyRewardCalendar::IsDue()) return;
    if (const MatchControl* m = match.Get(); m && m->InGameplay()) return;
    if (Length() == 0) {
        log::Warning("daily reward: no day cards with amounts; no gift offered");
        return;
    }
    ShowDay(DailyRewardCalendar::OfferedDay(Length()));
}

void DailyRewardUI::ShowDay(int day) {
    int length = Length();
    // An index outside the calendar falls back to the first card, which keeps rewards[rewardDay]
    // in range for the collect methods.
    rewardDay = day >= 0 && day < length ? day : 0;
    for (size_t i = 0; i < rewardItems.size(); ++i) {
        DailyRewardPrefab* card = rewardItems[i].Get();
        if (!card) continue;
        bool inCalendar = static_cast<int>(i) < length;
        card->gameObject().SetActive(inCalendar);
        // Cards count days from 1: index 2 is day 3.
        if (inCalendar) card->SetItem(rewards[i], static_cast<int>(i) + 1, rewardDay + 1);
    }
    GameUI::Show();
}

bool DailyRewardUI::Back() {
    GameObject* p = Panel.Get();
    // Reporting the key as handled stops BackKey from going on to its menu question.
    return p && p->activeInHierarchy();
}

void DailyRewardUI::Pay(int coins) {
    // Whatever happens, a gift already taken today is not paid again and the panel goes.
    if (Length() > 0) DailyRewardCalendar::Collect(rewardDay, coins);
    Hide();
}

void DailyRewardUI::Collect() {
    if (Length() > 0) Pay(rewards[rewardDay]);
}

void DailyRewardUI::CollectX2() {
    // Doubled in 64 bits, then capped: 1,500,000,000 would be 3,000,000,000 and pays
    // 2,147,483,647.
    if (Length() > 0) Pay(static_cast<int>(std::min<int64_t>(2LL * rewards[rewardDay], INT32_MAX)));
}

void DailyRewardUI::WatchAds() {
    AdsManager* ads = AdsManager::Instance.Get();
    if (!ads) {
        log::Warning("daily reward: no advertising manager for the doubled gift");
        return;
    }
    // The callback holds a Ref because the panel may be destroyed while the advert plays; then
    // nothing is collected.
    ads->ShowRewardedAd([self = Ref<DailyRewardUI>(this)] {
        if (DailyRewardUI* ui = self.Get()) ui->CompleteMethod();
    });
}

void DailyRewardUI::CompleteMethod() {
    CollectX2();
}

}  // namespace rf
