#include "state/Wallet.h"

#include <cassert>

#include "platform/PreferenceStore.h"
#include "state/SaveKeys.h"

namespace turf {

std::int32_t Wallet::balance() const {
  return store_.GetInt(keys::kCurrentMoney);
}

bool Wallet::TrySpend(std::int32_t price) {
  const std::int32_t before = balance();
  if (before < price) return false;
  // The game's prices are all positive; a balance the game wrote is never below 0.
  assert(price >= 0 && before - price >= 0);
  store_.SetInt(keys::kCurrentMoney, before - price);
  return true;
}

}  // namespace turf
