#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"

namespace turf {

class GameObject;
class Label;
class TextInput;

#define TURF_ASK_FOR_NAME_FIELDS(X)            \
  X(public, TextInput*, nametxt, nullptr)      \
  X(public, GameObject*, inavlidname, nullptr) \
  X(public, GameObject*, welcomeMessages, nullptr)

#define TURF_ASK_FOR_NAME_OPERATIONS(X) X(checkname)

// The name-entry panel: a name of three or more UTF-16 units is stored, the first run ends,
// the starting money is granted once and the welcome messages open.
class AskForName : public Component {
 public:
  static constexpr std::size_t kShortestName = 3;

  TURF_FIELDS(TURF_ASK_FOR_NAME_FIELDS)
  TURF_OPERATIONS(TURF_ASK_FOR_NAME_OPERATIONS)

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
