#pragma once
// The coins a finished level pays: 25 per level number for a win, then kills, damage dealt and headshots,
// each grown by 1 % per level and halved for a loss. Products are single-precision in a fixed order and
// rounded half to even, so the same statistics always pay the same coins.
#include "progress/ProgressTuning.h"

namespace rf {

struct PostGameReward {
    int levelCoins = 0;
    int killCoins = 0;
    int damageCoins = 0;
    int headshotCoins = 0;
    /// The four added up.
    int total = 0;
    /// Damage as the result line shows it.
    int damageShown = 0;

    /// level is the 0-based level that just ended.
    static PostGameReward Compute(int level, bool win, int kills, float damage, int headShots);
};

/// A finished level as the result screen shows it: the player's statistics and the coins already paid
/// for them.
struct LevelResult {
    /// The 0-based level that just ended.
    int level = 0;
    bool win = false;
    int kills = 0;
    int headShots = 0;
    PostGameReward reward;
};

}  // namespace rf
