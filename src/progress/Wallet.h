#pragma once
// Coins moving in and out of the saved balance, and the moment a change is known to be on disk. The
// balance stays within its saved range (never below 0, never wrapping), and a spend that the balance
// cannot cover changes nothing.
namespace rf {

class Wallet {
  public:
    Wallet() = delete;

    /// Adds `amount` coins (a negative amount takes coins, down to 0 at most); returns the new balance.
    static int Add(int amount);
    /// Takes `price` coins when the balance covers it; false (and nothing changes) otherwise or for a
    /// negative price.
    static bool TrySpend(int price);
    /// Waits until every saved change so far is on disk, so a screen may confirm it; false (with an error
    /// line) when the store could not write it.
    static bool Commit();
};

}  // namespace rf
