#include "platform/Button.h"

#include <stdexcept>
#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace turf {

Button& Button::Bind(Component& target, std::string_view operation, std::optional<int> argument) {
  OperationList ops;
  target.DescribeOperations(ops);
  const Operation* op = ops.Find(operation);
  if (op == nullptr || op->takesInt != argument.has_value()) {
    throw std::logic_error("no operation " + std::string(target.TypeName()) + "." +
                           std::string(operation) + " with that argument");
  }
  std::string text = std::string(target.TypeName()) + "." + std::string(operation);
  if (argument) text += "(" + std::to_string(*argument) + ")";
  actions_.push_back({std::move(text), [run = op->run, arg = argument.value_or(0)] { run(arg); }});
  return *this;
}

Button& Button::Show(GameObject& object) {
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
