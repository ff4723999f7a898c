#pragma once

#include <string_view>

#include "platform/Component.h"

namespace turf {

class TextInput;

// Gives a text field the focus whenever its panel opens, so the player can type at once
// without first tapping the field.
class FocusOnShow : public Component {
 public:
  TextInput* input = nullptr;
  std::string_view TypeName() const override { return "FocusOnShow"; }

 protected:
  void OnShown() override;
};

}  // namespace turf
