#include "progress/Wallet.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/Log.h"
#include "platform/prefs/Prefs.h"
#include "progress/PersistenData.h"

namespace rf {

int Wallet::Add(int amount) {
    int64_t next = static_cast<int64_t>(PersistenData::Coin()) + amount;
    next = std::clamp<int64_t>(next, 0, std::numeric_limits<int>::max());
    PersistenData::SetCoin(static_cast<int>(next));
    return static_cast<int>(next);
}

bool Wallet::TrySpend(int price) {
    int coins = PersistenData::Coin();
    if (price < 0 || coins < price) return false;
    PersistenData::SetCoin(coins - price);
    return true;
}

bool Wallet::Commit() {
    if (Prefs().Flush()) return true;
    log::Error("saved data: a change could not be written to disk yet; it stays in memory and is tried again");
    return false;
}

}  // namespace rf
