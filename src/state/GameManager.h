#pragma once

#include <cstdint>

#include "platform/Singleton.h"

namespace turf {

// The one game-wide component that outlives scene loads: it carries the battle strength from
// the screens that reset it, through preparation, into the click battle, and offers the game's
// only income. The first one created keeps the registered place for the whole run.
class GameManager : public Singleton<GameManager> {
 public:
  std::int32_t preparationpoints = 0;
  void DescribeFields(FieldList& f) const override;

  // Adds one unit to the balance.
  void EarnMoney();
  void DescribeOperations(OperationList& ops) override {
    ops.Add("EarnMoney", this, &GameManager::EarnMoney);
  }

  // The strength every battle starts from, as the scene tunes it; the world map, a territory
  // panel and the preparation put it back with ResetStrength.
  std::int32_t startingStrength = 0;
  void ResetStrength() { preparationpoints = startingStrength; }

  std::string_view TypeName() const override { return "GameManager"; }

 protected:
  void OnCreated() override;
};

}  // namespace turf
