#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"

namespace turf {

class GameObject;
class Label;
class TextInput;

// The name-entry panel: a name of three or more UTF-16 units is stored, the first run ends,
// the starting money is granted once and the welcome messages open.
class AskForName final : public Component {
 public:
  static constexpr std::size_t kShortestName = 3;

  TextInput* nametxt = nullptr;
  GameObject* inavlidname = nullptr;
  GameObject* welcomeMessages = nullptr;
  void DescribeFields(FieldList& f) const override;

  void checkname();
  void DescribeOperations(OperationList& ops) override {
    ops.Add("checkname", this, &AskForName::checkname);
  }

  // The balance a new boss is granted, as the scene tunes it.
  std::int32_t startingMoney = 0;
  // The welcome's line about money, which says the grant only when one was made: a save that
  // held a balance before the name keeps it and is granted nothing.
  Label* grantLine = nullptr;
  std::string grantedText;
  std::string keptText;

  std::string_view TypeName() const override { return "AskForName"; }
};

}  // namespace turf
