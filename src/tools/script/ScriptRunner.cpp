// In order: helpers that turn objects, fields, elements and rectangles into JSON; what the runner
// says of an object (its state, drawn rectangle, the point a tap aims at); reading and running
// lines; the commands (press, back, tap, tapon, type, call, get, dump); the store and state
// answers.
#include "tools/script/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>
#include <vector>

#include "flow/Loading.h"
#include "platform/AudioPlayer.h"
#include "platform/BackButton.h"
#include "platform/Button.h"
#include "platform/ElementWalk.h"
#include "platform/FillBar.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/Panel.h"
#include "platform/PictureElement.h"
#include "platform/TextInput.h"
#include "scenes/GameSession.h"
#include "state/GameManager.h"
#include "tools/script/ScriptText.h"

namespace turf {

using nlohmann::json;

namespace {

using script::FirstWord;
using script::ParseNumber;
using script::Trim;

// Matches the type name exactly and adds no test for active objects, so callers must choose among
// the results or report them all.
std::vector<Component*> InstancesOf(Engine& engine, std::string_view type) {
  std::vector<Component*> out;
  ForEachObject(engine, [&](GameObject& o) {
    for (auto& c : o.components()) {
      if (c->TypeName() == type) out.push_back(c.get());
    }
  });
  return out;
}

// The instance tools address: the registered singleton, else the first active, else the first.
Component* ChooseInstance(const std::vector<Component*>& all) {
  for (Component* c : all) {
    if (c->IsRegisteredInstance()) return c;
  }
  for (Component* c : all) {
    if (c->gameObject().active()) return c;
  }
  return all.empty() ? nullptr : all.front();
}

// The first component with an element kind decides, so the order of the components matters when an
// object has several.
std::string_view PrimaryKind(const GameObject& o) {
  for (auto& c : o.components()) {
    if (const auto kind = c->elementKind()) return ElementKindName(*kind);
  }
  return "object";
}

// Referenced components are written one level deep, with path, state and element values but not
// their own fields, so two that refer to each other cannot recurse without end.
json ElementJson(const Component* c) {
  return c == nullptr ? json(nullptr) : ScriptRunner::ElementState(*c);
}
json ObjectJson(const GameObject* o) {
  return o == nullptr ? json(nullptr) : ScriptRunner::ObjectState(*o);
}

json FieldJson(const FieldRef::Value& value) {
  return std::visit(
      [](const auto& v) -> json {
        using V = std::decay_t<decltype(v)>;
        // The branches match the exact type held by the variant. Pictures are written by name
        // alone.
        if constexpr (std::is_same_v<V, const Picture*>) {
          return v->name;
        } else if constexpr (std::is_same_v<V, const std::vector<Picture>*>) {
          json a = json::array();
          for (const Picture& p : *v) a.push_back(p.name);
          return a;
        } else if constexpr (std::is_same_v<V, ElementRef>) {
          return ElementJson(v.get());
        } else if constexpr (std::is_same_v<V, GameObject* const*>) {
          return ObjectJson(*v);
        } else if constexpr (std::is_same_v<V, ElementListRef>) {
          json a = json::array();
          for (std::size_t i = 0; i < v.size(); ++i) a.push_back(ElementJson(v[i]));
          return a;
        } else if constexpr (std::is_same_v<V, const std::vector<GameObject*>*>) {
          json a = json::array();
          for (const GameObject* o : *v) a.push_back(ObjectJson(o));
          return a;
        } else {
          // All remaining types are taken as pointers to plain values and read at this moment. A
          // new type in the variant lands here unless it gets a branch of its own.
          return *v;
        }
      },
      value);
}

// The kind must be the one the component itself reports, as the casts below are not checked at run
// time. Values are added to the given object, so two elements with the same key, such as a label
// and an input with "text", leave only the later one.
void AddElementState(const Component& c, ElementKind kind, json& j) {
  switch (kind) {
    case ElementKind::Label:
      j["text"] = static_cast<const Label&>(c).text();
      break;
    case ElementKind::Fill:
      j["fill"] = static_cast<const FillBar&>(c).fill();
      break;
    case ElementKind::Picture:
      j["picture"] = static_cast<const PictureElement&>(c).picture.name;
      break;
    case ElementKind::Panel:
      // Without a picture the key is left out, so an empty panel does not overwrite the name set
      // by a picture on the same object.
      if (const auto& panel = static_cast<const Panel&>(c); !panel.picture.empty()) {
        j["picture"] = panel.picture.name;
      }
      break;
    case ElementKind::Input:
      j["text"] = static_cast<const TextInput&>(c).text();
      break;
    case ElementKind::Audio: {
      const auto& audio = static_cast<const AudioPlayer&>(c);
      j["playing"] = audio.playing();
      j["clip"] = audio.clip;
      break;
    }
    case ElementKind::Button: {
      const auto& button = static_cast<const Button&>(c);
      j["pressable"] = button.pressable;
      // These are the same texts that press accepts as a selector when no path or name matches.
      json binds = json::array();
      for (const ButtonAction& a : button.actions()) binds.push_back(a.text);
      j["binds"] = binds;
      break;
    }
  }
}

json RectJson(const Rect& r) {
  return json::array({r.x, r.y, r.w, r.h});
}

// The part of `r` on a frame `frameHeight` tall; empty (w or h 0) when none of it is.
Rect OnScreen(const Rect& r, float frameHeight) {
  const float left = std::max(r.x, 0.0f);
  const float top = std::max(r.y, 0.0f);
  const float right = std::min(r.x + r.w, kReferenceWidth);
  const float bottom = std::min(r.y + r.h, frameHeight);
  // A rectangle at x -20 with width 100 keeps 0 to 80, so its width becomes 80. One wholly off to
  // a side gives a negative difference, which is raised to 0.
  return Rect{left, top, std::max(right - left, 0.0f), std::max(bottom - top, 0.0f)};
}

}  // namespace

// The rate fixes the length of each simulated frame, so 50 gives steps of 0.02 seconds. It must be
// above zero.
ScriptRunner::ScriptRunner(GameSession& session, std::ostream& out, double fps)
    : session_(session), out_(out), frameSeconds_(1.0 / fps) {
  session_.engine().SetTouchSlop(kTouchSlop);
}

// Reads a shape such as "1080x1920", split at the first 'x'. Both sides must be whole numbers
// above zero, otherwise there is no result.
std::optional<float> ScriptRunner::FrameHeightFor(std::string_view shape) {
  const std::size_t x = shape.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  int w = 0, h = 0;
  if (!ParseNumber(shape.substr(0, x), w) || !ParseNumber(shape.substr(x + 1), h) || w <= 0 ||
      h <= 0) {
    return std::nullopt;
  }
  // The namespace is needed: inside the class the bare name finds this method and hides the free
  // function.
  return turf::FrameHeightFor(static_cast<float>(w), static_cast<float>(h));
}

json ScriptRunner::ObjectState(const GameObject& o) {
  json j{{"path", o.Path()}, {"active", o.active()}};
  return j;
}

Rect ScriptRunner::DrawnRect(const GameObject& o) {
  return o.AbsoluteRect();
}

// Aims at the middle of the visible part and not of the whole. An object at x -200 with width 300
// shows 0 to 100 and is aimed at 50, while its own middle, -50, lies off screen.
std::optional<std::array<float, 2>> ScriptRunner::AimAt(const GameObject& o) {
  const Rect visible = OnScreen(DrawnRect(o), o.engine().frameHeight());
  if (visible.w <= 0 || visible.h <= 0) return std::nullopt;
  return std::array<float, 2>{visible.x + visible.w / 2, visible.y + visible.h / 2};
}

json ScriptRunner::ElementState(const Component& c) {
  // "active" here is whether the component is live, whereas ObjectState reports the flag of the
  // object.
  json j{{"path", c.gameObject().Path()}, {"active", c.live()}};
  if (const auto kind = c.elementKind()) AddElementState(c, *kind, j);
  return j;
}

void ScriptRunner::Emit(const json& j) {
  // Saved strings come from outside (a hand-edited or damaged save may hold any bytes): invalid
  // UTF-8 is written as U+FFFD rather than stopping the run.
  out_ << j.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
  // A tool driving the runner through a pipe waits for each answer before it sends the next
  // line, so no answer may sit in a buffer.
  out_.flush();
}

// Returns false so that a command can report and fail in one statement; RunStream counts these.
// Keys in `extra` replace "error" or "line" when they have the same name.
bool ScriptRunner::Error(int line, const std::string& message, json extra) {
  json j{{"error", message}, {"line", line}};
  if (extra.is_object()) j.update(extra);
  Emit(j);
  return false;
}

void ScriptRunner::RunFrames(std::uint64_t count) {
  for (std::uint64_t i = 0; i < count; ++i) {
    session_.engine().RunFrame(frameSeconds_);
    // The hook sees the state after each single frame, also when many are run at once.
    if (frameHook_) frameHook_();
  }
}

// A failed line is counted and the run goes on with the next one. Blank lines and comments are
// numbered too, so the line in an answer matches the line of the input.
int ScriptRunner::RunStream(std::istream& in) {
  int errors = 0;
  int number = 0;
  std::string line;
  while (std::getline(in, line)) {
    ++number;
    if (!RunLine(line, number)) ++errors;
  }
  return errors;
}

// Returns false only when an error was reported; blank lines and comments count as success.
bool ScriptRunner::RunLine(std::string_view raw, int n) {
  std::string_view line = raw;
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  // getline leaves the carriage return of Windows line ends in place, and it would otherwise
  // become part of the last word.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::string_view rest;
  const std::string_view command = FirstWord(line, rest);
  if (command.empty() || command.front() == '#') return true;
  // `type` takes the rest of the line verbatim, '#' included; elsewhere '#' starts a comment.
  if (command != "type") {
    rest = Trim(script::WithoutComment(rest));
  }
  Engine& engine = session_.engine();

  if (command == "frames") {
    std::uint64_t count = 0;
    if (!ParseNumber(rest, count)) return Error(n, "frames takes a whole number");
    // Multiplied as double, so a huge count cannot wrap round and slip under the limit.
    if (static_cast<double>(count) * frameSeconds_ > kLongestRunSeconds) {
      return Error(n, "frames runs at most a simulated day");
    }
    RunFrames(count);
    return true;
  }
  if (command == "wait") {
    double seconds = 0;
    // The negated comparison also turns away NaN, which a plain test for below zero would let
    // through.
    if (!ParseNumber(rest, seconds) || !(seconds >= 0) || !std::isfinite(seconds)) {
      return Error(n, "wait takes seconds");
    }
    if (seconds > kLongestRunSeconds) return Error(n, "wait runs at most a simulated day");
    // The small allowance absorbs rounding in the summed frame times. Ten steps of 0.1 add up to
    // slightly less than 1, and without it a wait of 1 would run an eleventh frame. A wait of 0
    // runs none.
    const double until = engine.gameTime() + seconds - 1e-9;
    while (engine.gameTime() < until) RunFrames(1);
    return true;
  }
  if (command == "press") return Press(rest, n);
  if (command == "tap") return Tap(rest, n);
  if (command == "tapon") return TapOn(rest, n);
  if (command == "back") return Back(rest, n);
  if (command == "type") return Type(rest, n);
  if (command == "call") {
    // A call runs outside any frame: what it sets is one action all the same.
    PreferenceStore::Batch batch(&session_.store());
    return Call(rest, n);
  }
  if (command == "get") return Get(rest, n);
  if (command == "dump") return Dump(rest, n);
  if (command == "store") {
    Emit(StoreJson());
    return true;
  }
  if (command == "state") {
    Emit(StateJson());
    return true;
  }
  if (command == "log") {
    Emit(json{{"log", session_.log().Take()}});
    return true;
  }
  if (command == "restart") {
    session_.Restart();
    Emit(json{{"restarted", true}});
    return true;
  }
  // Asked only after all the commands above, so an added command cannot replace a built-in one.
  // Returning false means the command is not known there either. A null reply succeeds without an
  // answer, and a reply with "error" gets the line number and counts as a failure.
  if (extra_) {
    json reply;
    if (extra_(command, rest, reply)) {
      if (reply.contains("error")) {
        reply["line"] = n;
        Emit(reply);
        return false;
      }
      if (!reply.is_null()) Emit(reply);
      return true;
    }
  }
  return Error(n, "unknown command: " + std::string(command));
}

// Only live buttons are considered. The press goes straight to the button found, whatever lies
// over it on screen, unlike tapon.
bool ScriptRunner::Press(std::string_view selector, int n) {
  if (selector.empty()) return Error(n, "press needs a button");
  std::vector<Button*> live;
  ForEachObject(session_.engine(), [&](GameObject& o) {
    for (auto& c : o.components()) {
      if (c->elementKind() == ElementKind::Button && c->live()) {
        live.push_back(static_cast<Button*>(c.get()));
      }
    }
  });
  auto match = [&](auto pred) {
    std::vector<Button*> found;
    for (Button* b : live) {
      if (pred(*b)) found.push_back(b);
    }
    return found;
  };
  // Path, name and action text are tried in turn, each only when the one before found nothing. A
  // button named like the selector therefore hides another that merely has an action with that
  // text.
  std::vector<Button*> found = match([&](Button& b) { return b.gameObject().Path() == selector; });
  if (found.empty()) found = match([&](Button& b) { return b.gameObject().name() == selector; });
  if (found.empty()) {
    found = match([&](Button& b) {
      for (const ButtonAction& a : b.actions()) {
        if (a.text == selector) return true;
      }
      return false;
    });
  }
  if (found.empty()) return Error(n, "no live button matches " + std::string(selector));
  if (found.size() > 1) {
    // The full paths are listed so that the caller can repeat the command with one of them.
    json paths = json::array();
    for (Button* b : found) paths.push_back(b->gameObject().Path());
    return Error(n, "ambiguous", json{{"matches", paths}});
  }
  Button& button = *found.front();
  // A refusal is an answer and not an error: the line succeeds and no frame is run.
  if (!button.pressable) {
    Emit(json{{"refused", button.gameObject().Path()}, {"line", n}});
    return true;
  }
  const std::string path = button.gameObject().Path();  // the frame may destroy the button
  session_.engine().QueuePress(button);
  RunFrames(1);
  Emit(json{{"pressed", path}});
  return true;
}

bool ScriptRunner::Back(std::string_view rest, int n) {
  if (!rest.empty()) return Error(n, "back takes nothing");
  Button* button = LiveBackButton(session_.engine());
  // Copied before the answer is given and the frame runs, since either may destroy the button.
  const std::string pressed = button != nullptr ? button->gameObject().Path() : std::string();
  const BackAnswer answer = AnswerBack(session_.engine());
  // One frame runs whatever the answer was, so back takes the same simulated time in each case.
  RunFrames(1);
  json reply{{"back", answer == BackAnswer::Pressed    ? "pressed"
                      : answer == BackAnswer::MayLeave ? "may leave"
                                                       : "stayed"}};
  if (answer == BackAnswer::Pressed) reply["button"] = pressed;
  Emit(reply);
  return true;
}

// A point with nothing to hit is no error: the frame still runs and "tapped" is null.
bool ScriptRunner::Tap(std::string_view rest, int n) {
  std::string_view ys;
  const std::string_view xs = FirstWord(rest, ys);
  float x = 0, y = 0;
  if (!ParseNumber(xs, x) || !ParseNumber(ys, y)) return Error(n, "tap takes X Y");
  Emit(json{{"tapped", TouchAt(x, y)}});
  return true;
}

json ScriptRunner::TouchAt(float x, float y) {
  // Named before the frame runs: that frame may load a scene and destroy what was hit.
  const Component* hit = session_.engine().TapTarget(x, y);
  const json tapped = hit == nullptr ? json(nullptr) : json(hit->gameObject().Path());
  session_.engine().QueueTap(x, y);
  RunFrames(1);
  return tapped;
}

bool ScriptRunner::TapOn(std::string_view selector, int n) {
  if (selector.empty()) return Error(n, "tapon needs an object");
  // By path, else by a name unique among active objects; aimed at, not pressed: the touch goes
  // to whatever is on top at that point, as a finger's would.
  std::vector<GameObject*> found;
  if (GameObject* byPath = session_.engine().FindObject(selector);
      byPath != nullptr && byPath->active()) {
    // A path that leads to an inactive object is not accepted; the selector is then tried as a
    // name.
    found.push_back(byPath);
  } else {
    ForEachObject(session_.engine(), [&](GameObject& o) {
      if (o.name() == selector && o.active()) found.push_back(&o);
    });
  }
  if (found.empty()) return Error(n, "no active object matches " + std::string(selector));
  if (found.size() > 1) {
    json paths = json::array();
    for (GameObject* o : found) paths.push_back(o->Path());
    return Error(n, "ambiguous", json{{"matches", paths}});
  }
  // Kept as a copy because the frame run by the touch may destroy the object before the answer is
  // written.
  const std::string aimed = found.front()->Path();
  const auto aim = AimAt(*found.front());
  if (!aim) return Error(n, aimed + " is off screen");
  const auto [x, y] = *aim;
  // "tapped" names what the engine found at the point, so it differs from "tapon" when something
  // else lies on top.
  Emit(json{{"tapon", aimed}, {"at", json::array({x, y})}, {"tapped", TouchAt(x, y)}});
  return true;
}

bool ScriptRunner::Type(std::string_view rest, int n) {
  std::string_view text;
  const std::string_view selector = FirstWord(rest, text);
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  std::vector<TextInput*> found;
  ForEachObject(session_.engine(), [&](GameObject& o) {
    auto* input = o.Get<TextInput>();
    if (input == nullptr) return;
    // A full path reaches an inactive input too, while a bare name must belong to an active one.
    if (o.Path() == selector || (o.name() == selector && o.active())) {
      found.push_back(input);
    }
  });
  if (found.empty()) return Error(n, "no text input matches " + std::string(selector));
  if (found.size() > 1) return Error(n, "ambiguous");
  found.front()->Type(text);
  // Answers with what the input holds afterwards, which lets the caller see whether the text was
  // taken as sent. No frame is run here.
  Emit(json{{"typed", found.front()->text()}});
  return true;
}

// Runs one operation on one instance, chosen by ChooseInstance when there are several. It advances
// no frame, so effects that need one appear only after a later command.
bool ScriptRunner::Call(std::string_view rest, int n) {
  const std::size_t dot = rest.find('.');
  if (dot == std::string_view::npos) return Error(n, "call takes C.op or C.op(N)");
  const std::string_view type = rest.substr(0, dot);
  std::string_view op = rest.substr(dot + 1);
  std::optional<int> argument;
  if (const std::size_t open = op.find('('); open != std::string_view::npos) {
    if (op.back() != ')') return Error(n, "call takes C.op or C.op(N)");
    int value = 0;
    // For "bar(3)" the bracket is at 3 and the size is 6, so one character is read from place 4.
    // The last character is known to be ')' and comes after the bracket, so the length cannot fall
    // below zero.
    if (!ParseNumber(op.substr(open + 1, op.size() - open - 2), value)) {
      return Error(n, "the argument must be an integer");
    }
    argument = value;
    op = op.substr(0, open);
  }
  Component* target = ChooseInstance(InstancesOf(session_.engine(), type));
  if (target == nullptr) return Error(n, "no component " + std::string(type));
  OperationList ops;
  target->DescribeOperations(ops);
  const Operation* operation = ops.Find(op);
  if (operation == nullptr) return Error(n, "no operation " + std::string(rest));
  // An argument must be given exactly when the operation takes one. The 0 passed below therefore
  // only ever stands in for an argument the operation does not use.
  if (operation->takesInt != argument.has_value()) {
    return Error(n, operation->takesInt ? "this operation takes an integer"
                                        : "this operation takes no argument");
  }
  operation->Run(argument.value_or(0));
  Emit(json{{"called", std::string(rest)}});
  return true;
}

// Answers once for each instance of the type, not only for the one call would choose; "object"
// tells them apart.
bool ScriptRunner::Get(std::string_view rest, int n) {
  const std::size_t dot = rest.find('.');
  if (dot == std::string_view::npos) return Error(n, "get takes C.f");
  const std::string_view type = rest.substr(0, dot);
  const std::string_view field = rest.substr(dot + 1);
  const std::vector<Component*> all = InstancesOf(session_.engine(), type);
  if (all.empty()) return Error(n, "no component " + std::string(type));
  for (Component* c : all) {
    FieldList fields;
    c->DescribeFields(fields);
    const FieldRef* ref = fields.Find(field);
    if (ref == nullptr) return Error(n, "no field " + std::string(rest));
    // The key is the request as it was written, so an answer can be matched to its question.
    Emit(json{{"object", c->gameObject().Path()}, {std::string(rest), FieldJson(ref->value)}});
  }
  return true;
}

// Without a selector every active object is written. A selector is tried as a path, then as the
// name of an active object; the first such object is taken, where tapon would call several
// ambiguous.
bool ScriptRunner::Dump(std::string_view selector, int n) {
  GameObject* under = nullptr;
  if (!selector.empty()) {
    under = session_.engine().FindObject(selector);
    if (under == nullptr) {
      ForEachObject(session_.engine(), [&](GameObject& o) {
        if (under == nullptr && o.name() == selector && o.active()) under = &o;
      });
    }
    if (under == nullptr) return Error(n, "no object " + std::string(selector));
  }
  auto emit = [&](GameObject& o) {
    // Tested for each object, so a path to an inactive object is no error but gives no line for
    // that object.
    if (!o.active()) return;
    json j{{"path", o.Path()},
           {"name", o.name()},
           {"kind", PrimaryKind(o)},
           {"rect", RectJson(DrawnRect(o))}};
    for (auto& c : o.components()) {
      // All elements of an object are merged into its one line.
      if (const auto kind = c->elementKind()) AddElementState(*c, *kind, j);
    }
    Emit(j);
  };
  if (under != nullptr) {
    ForEachObject(*under, emit);
  } else {
    ForEachObject(session_.engine(), emit);
  }
  // The number of lines varies, so a reader needs this one to know that the dump is over.
  Emit(json{{"end", "dump"}});
  return true;
}

json ScriptRunner::StoreJson() const {
  // Starts as an object so that an empty store is written as {} and not as null.
  json j = json::object();
  for (const auto& [key, value] : session_.store().Entries()) {
    // Each value is wrapped with its type, so the number 5 and the text "5" stay distinct. What is
    // not an integer must be a string, as std::get throws for anything else.
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      j[key] = json{{"int", *i}};
    } else {
      j[key] = json{{"string", std::get<std::string>(value)}};
    }
  }
  return j;
}

// The same keys are present in each answer; the two read from singletons are null while no
// instance exists.
json ScriptRunner::StateJson() const {
  Engine& e = session_.engine();
  return json{
      {"frame", e.frameCount()},
      {"time", e.gameTime()},
      {"scene", e.sceneIndex()},
      {"screennum", Loading::instance ? json(Loading::instance->screennum) : json(nullptr)},
      {"preparationpoints",
       GameManager::instance ? json(GameManager::instance->preparationpoints) : json(nullptr)}};
}

}  // namespace turf
