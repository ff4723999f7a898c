#pragma once

#include "platform/Component.h"

namespace turf {

class Label;

// Greets the boss by name each time the greeting is shown.
class MessageOne : public Component {
 public:
  Label* bossname = nullptr;

  std::string_view TypeName() const override { return "MessageOne"; }
  void DescribeFields(FieldList& f) const override { f.Add("bossname", bossname); }

 protected:
  void OnShown() override;
};

}  // namespace turf
