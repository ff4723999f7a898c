#pragma once

#include "platform/Component.h"

namespace turf {

class Label;

// Greets the boss by name each time the greeting is shown.
class MessageOne : public Component {
 public:
  Label* bossname = nullptr;
  void DescribeFields(FieldList& f) const override;

  std::string_view TypeName() const override { return "MessageOne"; }

 protected:
  void OnShown() override;
};

}  // namespace turf
