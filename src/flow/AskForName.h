#pragma once

#include "platform/Component.h"

namespace turf {

class GameObject;
class TextInput;

// The name-entry panel: a name of three or more UTF-16 units is stored, the first run ends,
// the starting money is granted once and the welcome messages open.
class AskForName : public Component {
 public:
  static constexpr std::size_t kShortestName = 3;

  TextInput* nametxt = nullptr;
  GameObject* inavlidname = nullptr;
  GameObject* welcomeMessages = nullptr;

  void checkname();

  std::string_view TypeName() const override { return "AskForName"; }
  void DescribeFields(FieldList& f) const override {
    f.Add("nametxt", nametxt);
    f.Add("inavlidname", inavlidname);
    f.Add("welcomeMessages", welcomeMessages);
  }
  void DescribeOperations(OperationList& ops) override {
    ops.Add("checkname", [this] { checkname(); });
  }
};

}  // namespace turf
