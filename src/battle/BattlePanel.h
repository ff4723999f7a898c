#pragma once

#include <vector>

#include "platform/Component.h"

namespace turf {

class GameObject;

// The battle's backdrop: the continent's own, chosen the first time the battle panel is shown
// and kept for the rest of the gameplay scene, whichever continent later battles are in.
class BattlePanel final : public Component {
 public:
  // One backdrop per continent index.
  std::vector<GameObject*> envPanels;
  void DescribeFields(FieldList& f) const override;

  std::string_view TypeName() const override { return "BattlePanel"; }

 protected:
  void OnFirstActive() override;

 private:
  void EnvActive(int myInt);
};

}  // namespace turf
