#pragma once

#include "platform/Component.h"
#include "platform/Geometry.h"
#include "platform/Picture.h"

namespace turf {

// A bar that shows a fraction. Setting clamps to 0..1 and reading returns the held value, so
// "add 0.34 to the present fill" adds to what the bar shows.
class FillBar final : public Component {
 public:
  enum class Direction { LeftToRight, BottomToTop };

  float fill() const { return fill_; }
  // Tells the engine when the fill changes, so a watcher of many bars knows when to look.
  void SetFill(float value);

  Color back{30, 30, 36, 255};
  Color front{220, 170, 40, 255};
  Direction direction = Direction::LeftToRight;

  std::string_view TypeName() const override { return "FillBar"; }
  std::optional<ElementKind> elementKind() const override { return ElementKind::Fill; }
  void DescribeFields(FieldList& f) const override { f.Add("fill", fill_); }

 private:
  float fill_ = 0.0f;
};

}  // namespace turf
