#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Geometry.h"

namespace turf {

class GameObject;

// One thing a button does: a rule of the game or showing or hiding an object. `text` names it
// for tools, as the runner's `press` takes it ("Loading.setscreen(1)").
struct ButtonAction {
  std::string text;
  std::function<void()> run;
};

// The name of an action that runs an operation with an integer ("Loading.setscreen(1)").
std::string ActionName(std::string_view operation, int argument);

// Runs its actions in order when pressed while live and pressable. Every action runs, even one
// after an action that hid the button itself.
class Button final : public Component {
 public:
  bool pressable = true;
  Color color{60, 60, 70, 255};
  Color hoverColor{80, 80, 95, 255};
  Color pressedColor{40, 40, 50, 255};
  Color disabledColor{45, 45, 50, 160};

  // Runs `run` on a press. `name` is what tools know the action by: the component's type and
  // the operation the runner's `call` reaches the same rule by, with its argument
  // ("Loading.setscreen(1)").
  Button& On(std::string name, std::function<void()> run);
  Button& Show(GameObject& object);
  Button& Hide(GameObject& object);

  void Press();
  const std::vector<ButtonAction>& actions() const { return actions_; }
  // Rises with every press that ran the actions, so a front end can answer a press it did not
  // deliver itself (a script's, a test's) as it answers a tap.
  std::uint64_t timesPressed() const { return timesPressed_; }

  std::string_view TypeName() const override { return "Button"; }
  std::optional<ElementKind> elementKind() const override { return ElementKind::Button; }
  void DescribeFields(FieldList& f) const override { f.Add("pressable", pressable); }

 private:
  std::vector<ButtonAction> actions_;
  std::uint64_t timesPressed_ = 0;
};

}  // namespace turf
