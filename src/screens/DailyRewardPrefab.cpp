/*
 * Fills one day card: with today = 3, card 2 reads "Day 2" and "Rewarded", card 3 "Today" and its
 * amount, card 4 "Day 4" and its amount.
 */
#include "screens/DailyRewardPrefab.h"

#include <string>

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rf {

void DailyRewardPrefab::SetItem(int amount, int day, int today) {
    if (Text* t = lbDay.Get()) t->text = day == today ? "Today" : "Day " + std::to_string(day);
    if (Text* t = lbAmount.Get()) t->text = day < today ? "Rewarded" : "+" + std::to_string(amount);
    if (Image* b = background.Get()) b->color = day == today ? todayColor : otherColor;
}

}  // namespace rf
