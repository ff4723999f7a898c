#pragma once

#include <string_view>

#include "platform/Component.h"
#include "platform/Geometry.h"
#include "platform/Picture.h"

namespace turf {

class Label;
class PictureElement;

// Keeps a tab's caption readable on whichever face the tab shows: dark letters on the bright
// open face, light ones on the dark closed face. The tabs' own logic only swaps the pictures.
class TabCaption : public Component {
 public:
  const PictureElement* face = nullptr;
  Label* caption = nullptr;
  Picture openFace;
  Color openColor{};
  Color closedColor{};

  TabCaption() : Component(kFrameTick) {}
  std::string_view TypeName() const override { return "TabCaption"; }

 protected:
  void OnShown() override { Tick(0); }
  void Tick(float dt) override;
};

}  // namespace turf
