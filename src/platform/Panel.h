#pragma once

#include "platform/Component.h"
#include "platform/Geometry.h"
#include "platform/Picture.h"

namespace turf {

// A rectangle with a background colour or picture. A panel with a background blocks taps to
// whatever lies under it, so a panel on top is the only thing that can be touched.
class Panel final : public Component {
 public:
  Color color = kClear;
  Picture picture;
  float cornerRadius = 0;

  bool BlocksInput() const { return color.visible() || !picture.empty(); }

  std::string_view TypeName() const override { return "Panel"; }
  std::optional<ElementKind> elementKind() const override { return ElementKind::Panel; }
  void DescribeFields(FieldList& f) const override { f.Add("picture", picture); }
};

}  // namespace turf
