/*
 * Builds a button's list of named actions through chained calls and runs them in the order they
 * were added.
 */
#include "platform/Button.h"

#include <string>
#include <utility>

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace turf {

std::string ActionName(std::string_view operation, int argument) {
  return std::string(operation) + "(" + std::to_string(argument) + ")";
}

Button& Button::On(std::string name, std::function<void()> run) {
  actions_.push_back({std::move(name), std::move(run)});
  return *this;
}

Button& Button::Show(GameObject& object) {
  // The action holds a reference, so the object must still exist at each press; the path in its
  // name is fixed now.
  actions_.push_back({"show " + object.Path(), [&object] { object.SetShown(true); }});
  return *this;
}

Button& Button::Hide(GameObject& object) {
  actions_.push_back({"hide " + object.Path(), [&object] { object.SetShown(false); }});
  return *this;
}

void Button::Press() {
  ++timesPressed_;
  Outcome pressed;
  pressed.control = this;
  Report(std::move(pressed));
  for (const ButtonAction& action : actions_) action.run();
}

}  // namespace turf
