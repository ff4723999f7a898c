#pragma once

#include "platform/Component.h"

namespace turf {

class GameObject;
class Label;

// The bar above every panel: the balance, redrawn every frame, and the back button.
class TopBar : public Component {
 public:
  GameObject* loading = nullptr;
  Label* totalMoney = nullptr;

  TopBar() : Component(kFrameTick) {}

  // Steps the next-panel index back and shows the loading screen.
  void ClosePanel();

  std::string_view TypeName() const override { return "TopBar"; }
  void DescribeFields(FieldList& f) const override {
    f.Add("loading", loading);
    f.Add("totalMoney", totalMoney);
  }
  void DescribeOperations(OperationList& ops) override {
    ops.Add("ClosePanel", [this] { ClosePanel(); });
  }

 protected:
  void Tick(float dt) override;
};

}  // namespace turf
