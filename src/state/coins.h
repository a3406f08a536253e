#pragma once
// Coin credits. The balance is a 32-bit integer: a credit never wraps it round, whatever the
// balance a save file or a long run brings; the stage clear's payout is also capped.
#include <climits>

namespace gu {

inline constexpr int kCoinCap = 99999;  // the most a stage clear leaves on the balance

// balance + amount, held within the integer's range.
inline int creditCoins(int balance, int amount) {
  if (amount > 0 && balance > INT_MAX - amount) return INT_MAX;
  if (amount < 0 && balance < INT_MIN - amount) return INT_MIN;
  return balance + amount;
}

}  // namespace gu
