#pragma once

#include "platform/Component.h"

namespace turf {

class Label;

#define TURF_MESSAGE_ONE_FIELDS(X) X(public, Label*, bossname, nullptr)

// Greets the boss by name each time the greeting is shown.
class MessageOne : public Component {
 public:
  TURF_FIELDS(TURF_MESSAGE_ONE_FIELDS)

  std::string_view TypeName() const override { return "MessageOne"; }

 protected:
  void OnShown() override;
};

}  // namespace turf
