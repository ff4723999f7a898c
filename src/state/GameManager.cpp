#include "state/GameManager.h"

#include <limits>
#include <utility>

#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "state/SaveKeys.h"

namespace turf {

void GameManager::OnCreated() {
  Register();
  if (gameObject().parent() == nullptr) engine().KeepAcrossLoads(gameObject());
}

void GameManager::EarnMoney() {
  const std::int32_t balance = store().GetInt(keys::kCurrentMoney);
  // At the largest balance the store can hold, earning stops rather than wrapping negative.
  if (balance == std::numeric_limits<std::int32_t>::max()) return;
  store().SetInt(keys::kCurrentMoney, balance + 1);
  Outcome earned(Outcome::Kind::Earned);
  earned.amount = 1;
  Report(std::move(earned));
}

void GameManager::DescribeFields(FieldList& f) const {
  f.Add("preparationpoints", preparationpoints);
}

}  // namespace turf
