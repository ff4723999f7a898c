#pragma once

#include <vector>

#include "platform/Component.h"

namespace turf {

class GameObject;

// One backdrop per continent index.
#define TURF_BATTLE_PANEL_FIELDS(X) X(public, std::vector<GameObject*>, envPanels, {})

// The battle's backdrop: the continent's own, chosen the first time the battle panel is shown
// and kept for the rest of the gameplay scene, whichever continent later battles are in.
class BattlePanel : public Component {
 public:
  TURF_FIELDS(TURF_BATTLE_PANEL_FIELDS)

  std::string_view TypeName() const override { return "BattlePanel"; }

 protected:
  void OnFirstActive() override;

 private:
  void EnvActive(int myInt);
};

}  // namespace turf
