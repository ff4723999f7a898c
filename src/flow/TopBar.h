#pragma once

#include "platform/Component.h"

namespace turf {

class GameObject;
class Label;

#define TURF_TOP_BAR_FIELDS(X)             \
  X(public, GameObject*, loading, nullptr) \
  X(public, Label*, totalMoney, nullptr)

// Steps the next-panel index back and shows the loading screen.
#define TURF_TOP_BAR_OPERATIONS(X) X(ClosePanel)

// The bar above every panel: the balance, redrawn every frame, and the back button.
class TopBar : public Component {
 public:
  TURF_FIELDS(TURF_TOP_BAR_FIELDS)
  TURF_OPERATIONS(TURF_TOP_BAR_OPERATIONS)

  TopBar() : Component(kFrameTick) {}

  std::string_view TypeName() const override { return "TopBar"; }

 protected:
  void Tick(float dt) override;
};

}  // namespace turf
