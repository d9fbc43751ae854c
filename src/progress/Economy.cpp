/*
 * Works out the reward once, adds its total to the saved coins and returns that same breakdown.
 */
#include "progress/Economy.h"

#include "progress/PersistenData.h"

namespace rf {

PostGameReward Economy::PayPostGame(int level, bool win, int kills, float damage, int headShots) {
    const PostGameReward r = PostGameReward::Compute(level, win, kills, damage, headShots);
    PersistenData::AddCoins(r.total);
    return r;
}

}  // namespace rf
