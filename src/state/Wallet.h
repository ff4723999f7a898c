#pragma once

#include <cstdint>

namespace turf {

class PreferenceStore;

// The player's balance, as every purchase spends it and every Buy's caption reads it: the one
// place where "can this be paid" is answered, so a caption can never promise what the
// purchase then refuses.
class Wallet {
 public:
  explicit Wallet(PreferenceStore& store) : store_(store) {}

  std::int32_t balance() const;
  bool CanAfford(std::int32_t price) const { return balance() >= price; }
  // Pays `price` when the balance covers it and says whether it did; a refusal changes
  // nothing. The balance never falls below 0 by a purchase.
  bool TrySpend(std::int32_t price);

 private:
  PreferenceStore& store_;
};

}  // namespace turf
