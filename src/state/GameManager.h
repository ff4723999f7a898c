#pragma once

#include <cstdint>

#include "platform/Component.h"

namespace turf {

// The one game-wide component that outlives scene loads: it carries the battle strength from
// the screens that reset it, through preparation, into the click battle, and offers the game's
// only income.
class GameManager : public Component {
 public:
  // The registered game manager; the first one created keeps the place for the whole run.
  static GameManager* instance;

  std::int32_t preparationpoints = 0;

  // Adds one unit to the balance.
  void EarnMoney();

  ~GameManager() override;
  std::string_view TypeName() const override { return "GameManager"; }
  bool IsRegisteredInstance() const override { return instance == this; }
  void DescribeFields(FieldList& f) const override {
    f.Add("preparationpoints", preparationpoints);
  }
  void DescribeOperations(OperationList& ops) override {
    ops.Add("EarnMoney", [this] { EarnMoney(); });
  }

 protected:
  void OnCreated() override;
};

}  // namespace turf
