#pragma once

#include <cstdint>
#include <string_view>

#include "platform/Component.h"

namespace turf {

class FillBar;
class Label;

// Shows the battle strength the preparation has bought against its goal ("31 / 48"), and a
// bar of it whose goal is marked, so a player sees how far the fight is. It reads the game
// manager's strength and changes nothing the game reads.
class StrengthGauge : public Component {
 public:
  Label* text = nullptr;
  FillBar* bar = nullptr;
  std::int32_t goal = 0;
  std::int32_t most = 1;  // the strength a full bar stands for

  StrengthGauge() : Component(kFrameTick) {}
  std::string_view TypeName() const override { return "StrengthGauge"; }

 protected:
  void OnShown() override { Tick(0); }
  void Tick(float dt) override;

 private:
  std::int32_t shown_ = -1;
};

}  // namespace turf
