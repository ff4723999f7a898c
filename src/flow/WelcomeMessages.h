#pragma once

#include "platform/Component.h"

namespace turf {

// Marks the welcome messages panel; it has no behaviour of its own.
class WelcomeMessages : public Component {
 public:
  std::string_view TypeName() const override { return "WelcomeMessages"; }
};

}  // namespace turf
