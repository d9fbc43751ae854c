#pragma once
// The coin economy: the one place coins are added to the save, and the post-game pay.
#include "progress/PostGameReward.h"

namespace rf {

class Economy {
  public:
    /// Adds `amount` to the saved coins and returns the new balance. A negative amount is refused with an
    /// error line, and a balance that would pass the largest int stops there, so earned coins never wrap.
    static int AddCoins(int amount);
    /// Computes the finished level's reward from the player's statistics and pays it at once, so closing
    /// the game right after keeps the coins.
    static PostGameReward PayPostGame(int level, bool win, int kills, float damage, int headShots);
};

}  // namespace rf
