// A button's action is a function bound in the scene, and its name is what tools reach the
// same rule by: the component's type, an operation it lists and the argument. Nothing ties
// the two together but the scene's own lines, so this plays every named action of the game
// both ways, each on a fresh game, and compares what they leave behind. The operation runs on
// the component of that type nearest the button (the upgrade panel of the button's own view),
// the one the binding serves.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/Button.h"
#include "platform/ElementWalk.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Inspector.h"
#include "platform/PreferenceStore.h"
#include "scenes/GameSession.h"

namespace turf {
namespace {

// Enough that no purchase is refused for money, so a purchase bound to the wrong level shows.
constexpr std::int32_t kPlentyOfMoney = 1'000'000;

struct NamedAction {
  std::string button;  // the path of the button's object
  std::size_t index;   // the action's place among the button's actions
  std::string name;
};

// A fresh game at the name entry, where the gameplay scene stands built, with money to spend.
std::unique_ptr<GameSession> FreshGame() {
  auto session = std::make_unique<GameSession>(std::make_unique<PreferenceStore>(), 1);
  Engine& engine = session->engine();
  for (int frame = 0; frame < 1000; ++frame) {
    const GameObject* ask = engine.FindObject("Gameplay/AskForName");
    if (ask != nullptr && ask->active()) break;
    engine.RunFrame(0.1);
  }
  session->store().SetInt("CurrentMoney", kPlentyOfMoney);
  return session;
}

// What an action leaves behind: every saved entry, the path of every shown object and every
// number, text and switch that tools can read on its components (levels, counters, strength).
std::vector<std::string> Aftermath(GameSession& session) {
  std::vector<std::string> out;
  for (const auto& [key, value] : session.store().Entries()) {
    std::string text = key + "=";
    if (const auto* n = std::get_if<std::int32_t>(&value)) {
      text += std::to_string(*n);
    } else {
      text += std::get<std::string>(value);
    }
    out.push_back(std::move(text));
  }
  ForEachObject(session.engine(), [&](GameObject& o) {
    if (o.shown()) out.push_back("shown " + o.Path());
    for (const auto& c : o.components()) {
      FieldList fields;
      c->DescribeFields(fields);
      for (const FieldRef& field : fields.fields()) {
        const std::string at =
            o.Path() + " " + std::string(c->TypeName()) + "." + std::string(field.name) + "=";
        if (const auto* n = std::get_if<const std::int32_t*>(&field.value)) {
          out.push_back(at + std::to_string(**n));
        } else if (const auto* x = std::get_if<const float*>(&field.value)) {
          out.push_back(at + std::to_string(**x));
        } else if (const auto* text = std::get_if<const std::string*>(&field.value)) {
          out.push_back(at + **text);
        } else if (const auto* on = std::get_if<const bool*>(&field.value)) {
          out.push_back(at + (**on ? "true" : "false"));
        }
      }
    }
  });
  return out;
}

std::vector<NamedAction> EveryNamedAction(GameSession& session) {
  std::vector<NamedAction> out;
  ForEachObject(session.engine(), [&](GameObject& o) {
    for (const auto& c : o.components()) {
      if (c->elementKind() != ElementKind::Button) continue;
      const auto& actions = static_cast<const Button&>(*c).actions();
      for (std::size_t i = 0; i < actions.size(); ++i) {
        const std::string& name = actions[i].text;
        if (name.starts_with("show ") || name.starts_with("hide ")) continue;
        out.push_back({o.Path(), i, name});
      }
    }
  });
  return out;
}

// "Type.operation" or "Type.operation(N)".
struct Call {
  std::string type;
  std::string operation;
  std::optional<int> argument;
};
Call ParseCall(const std::string& name) {
  Call call;
  const std::size_t dot = name.find('.');
  call.type = name.substr(0, dot);
  call.operation = name.substr(dot + 1);
  if (const std::size_t open = call.operation.find('('); open != std::string::npos) {
    call.argument = std::stoi(call.operation.substr(open + 1));
    call.operation.resize(open);
  }
  return call;
}

// The first component of `type` found under the button's object, else under its parent, and
// so on up to the root; else anywhere in the game (a singleton in a scene of its own).
Component* NearestOfType(GameObject& button, std::string_view type) {
  Component* found = nullptr;
  auto look = [&](GameObject& o) {
    for (const auto& c : o.components()) {
      if (found == nullptr && c->TypeName() == type) found = c.get();
    }
  };
  for (GameObject* at = &button; at != nullptr && found == nullptr; at = at->parent()) {
    ForEachObject(*at, look);
  }
  if (found == nullptr) ForEachObject(button.engine(), look);
  return found;
}

TEST(ButtonActions, EveryNamedActionDoesWhatCallingItsNameDoes) {
  std::vector<NamedAction> actions;
  {
    auto game = FreshGame();
    actions = EveryNamedAction(*game);
  }
  // The upgrade and reinforcement purchases at least, so a scene that binds nothing fails.
  ASSERT_FALSE(actions.empty());
  for (const NamedAction& action : actions) {
    SCOPED_TRACE(action.button + ": " + action.name);
    // One game at a time: the singletons (Loading, GameManager) are the latest game's.
    std::vector<std::string> byPress;
    {
      auto pressed = FreshGame();
      GameObject* object = pressed->engine().FindObject(action.button);
      ASSERT_NE(object, nullptr);
      object->Get<Button>()->actions()[action.index].run();
      byPress = Aftermath(*pressed);
    }

    auto called = FreshGame();
    const Call call = ParseCall(action.name);
    Component* target = NearestOfType(*called->engine().FindObject(action.button), call.type);
    ASSERT_NE(target, nullptr) << "no component " << call.type;
    OperationList ops;
    target->DescribeOperations(ops);
    const Operation* op = ops.Find(call.operation);
    ASSERT_NE(op, nullptr) << "no operation " << call.operation;
    ASSERT_EQ(op->takesInt, call.argument.has_value());
    op->Run(call.argument.value_or(0));
    EXPECT_EQ(byPress, Aftermath(*called));
  }
}

}  // namespace
}  // namespace turf
