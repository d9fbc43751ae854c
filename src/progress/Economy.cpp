#include "progress/Economy.h"

#include <limits>

#include "engine/Log.h"
#include "progress/PersistenData.h"

namespace rf {

int Economy::AddCoins(int amount) {
    const int balance = PersistenData::Coin();
    if (amount < 0) {
        log::Error("coins: refusing to add a negative amount ({}); the balance stays {}", amount, balance);
        return balance;
    }
    if (amount == 0) return balance;
    const int room = std::numeric_limits<int>::max() - (balance > 0 ? balance : 0);
    const int next = amount > room ? std::numeric_limits<int>::max() : balance + amount;
    PersistenData::SetCoin(next);
    return next;
}

PostGameReward Economy::PayPostGame(int level, bool win, int kills, float damage, int headShots) {
    const PostGameReward r = PostGameReward::Compute(level, win, kills, damage, headShots);
    AddCoins(r.total);
    return r;
}

}  // namespace rf
