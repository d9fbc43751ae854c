/*
 * Changes the saved coin balance through PersistenData and flushes the store on request; neither
 * Add nor TrySpend flushes, so call Commit before confirming a change.
 */
#include "progress/Wallet.h"

#include "engine/Log.h"
#include "platform/prefs/Prefs.h"
#include "progress/PersistenData.h"

namespace rf {

int Wallet::Add(int amount) {
    PersistenData::AddCoins(amount);
    return PersistenData::Coin();
}

bool Wallet::TrySpend(int price) {
    int coins = PersistenData::Coin();
    // A negative price would add coins below; a price equal to the balance passes.
    if (price < 0 || coins < price) return false;
    PersistenData::AddCoins(-price);
    return true;
}

bool Wallet::Commit() {
    if (Prefs().Flush()) return true;
    log::Error("saved data: a change could not be written to disk yet; it stays in memory and is tried again");
    return false;
}

}  // namespace rf
