#pragma once

#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/Geometry.h"

namespace turf {

// A line of text, shown as it stands: no markup, no format strings.
class Label final : public Component {
 public:
  enum class Align { Left, Center, Right };

  const std::string& text() const { return text_; }
  void SetText(std::string_view text) {
    if (text_ != text) {
      text_.assign(text);
      ++revision_;
    }
  }
  // Rises whenever the text changes, so a renderer redraws only changed text.
  std::uint64_t revision() const { return revision_; }

  float size = 32;  // text height in reference units
  Color color{245, 240, 230, 255};
  Align align = Align::Center;

  std::string_view TypeName() const override { return "Label"; }
  std::optional<ElementKind> elementKind() const override { return ElementKind::Label; }
  void DescribeFields(FieldList& f) const override { f.Add("text", text_); }

 private:
  std::string text_;
  std::uint64_t revision_ = 0;
};

}  // namespace turf
