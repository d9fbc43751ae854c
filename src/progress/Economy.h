#pragma once
// The post-game pay: the reward rule and the payment in one step. Coins are added only through
// PersistenData::AddCoins, which saturates instead of wrapping.
#include "progress/PostGameReward.h"

namespace rf {

class Economy {
  public:
    /// Computes the finished level's reward from the player's statistics and pays it at once, so closing
    /// the game right after keeps the coins.
    static PostGameReward PayPostGame(int level, bool win, int kills, float damage, int headShots);
};

}  // namespace rf
