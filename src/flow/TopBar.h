#pragma once

#include <cstdint>
#include <optional>

#include "platform/Component.h"
#include "platform/Geometry.h"

namespace turf {

class Button;
class GameObject;
class Label;

// The bar above every panel: the balance, kept current every frame, and the back button.
class TopBar final : public Component {
 public:
  GameObject* loading = nullptr;
  Label* totalMoney = nullptr;
  void DescribeFields(FieldList& f) const override;

  // Steps the next-panel index back and shows the loading screen.
  void ClosePanel();
  void DescribeOperations(OperationList& ops) override {
    ops.Add("ClosePanel", this, &TopBar::ClosePanel);
  }

  // The +1 control and its caption, offered only once a boss has been named: the starting
  // money is granted only to a balance never set, so a tap before the name would cost the
  // grant. Until then it is not pressable and looks closed (the caption in `closedCaption`).
  Button* earnBtn = nullptr;
  Label* earnCaption = nullptr;
  Color closedCaption{};

  TopBar() : Component(kFrameTick) {}

  std::string_view TypeName() const override { return "TopBar"; }

 protected:
  void OnCreated() override;
  void OnShown() override { shownRevision_.reset(); }
  void Tick(float dt) override;

 private:
  void OfferEarning();

  Color openCaption_{};
  // The store's revision the balance was last written from: while no value was set since, the
  // label still shows the balance, and the frame skips the lookup and the formatting.
  std::optional<std::uint64_t> shownRevision_;
};

}  // namespace turf
