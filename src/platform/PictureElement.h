#pragma once

#include "platform/Component.h"
#include "platform/Geometry.h"
#include "platform/Picture.h"

namespace turf {

// An element that shows one picture, which the game may replace.
class PictureElement final : public Component {
 public:
  Picture picture;

  std::string_view TypeName() const override { return "PictureElement"; }
  std::optional<ElementKind> elementKind() const override { return ElementKind::Picture; }
  void DescribeFields(FieldList& f) const override { f.Add("picture", picture); }
};

}  // namespace turf
