#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/Geometry.h"
#include "platform/Utf8.h"

namespace turf {

class Button;

// A text field. It holds valid UTF-8 only (invalid bytes become U+FFFD) and never more than
// `limit` UTF-16 code units; a character that would pass the limit is dropped whole, a
// character being what the player sees as one (an emoji sequence, a letter and its accents).
class TextInput final : public Component {
 public:
  std::size_t limit = 20;
  std::string placeholder;
  float size = 36;
  Color color{20, 20, 24, 255};
  Color textColor{245, 240, 230, 255};
  // Pressed by Enter in the desktop program.
  Button* confirm = nullptr;

  const std::string& text() const { return text_; }
  void Type(std::string_view bytes) { AppendWithinLimit(text_, SanitizeUtf8(bytes), limit); }
  void Backspace() { EraseLastCharacter(text_); }
  void Clear() { text_.clear(); }

  std::string_view TypeName() const override { return "TextInput"; }
  std::optional<ElementKind> elementKind() const override { return ElementKind::Input; }
  void DescribeFields(FieldList& f) const override { f.Add("text", text_); }

 private:
  std::string text_;
};

}  // namespace turf
