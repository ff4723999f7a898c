// In order: helpers (escaping, parsing words and numbers); events as text; the scene's elements
// (SceneCatalog); choosing events (Player::Next and its picks); playing events (Player::Apply,
// presses and touches as a finger makes them).
#include "tools/script/Monkey.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>

#include "flow/AskForName.h"
#include "platform/Button.h"
#include "platform/ElementWalk.h"
#include "platform/Engine.h"
#include "platform/FillBar.h"
#include "platform/GameObject.h"
#include "platform/Geometry.h"
#include "platform/TextInput.h"
#include "platform/Utf8.h"
#include "scenes/GameSession.h"
#include "state/SaveKeys.h"
#include "tools/script/ScriptRunner.h"

namespace turf::monkey {

namespace {

constexpr std::string_view kConfirmAction = "AskForName.checkname";
constexpr std::string_view kEarnAction = "GameManager.EarnMoney";
constexpr std::string_view kBackAction = "TopBar.ClosePanel";

bool HasAction(const Button& button, std::string_view text) {
  for (const ButtonAction& action : button.actions()) {
    if (action.text == text) return true;
  }
  return false;
}

// Spaces are escaped as well, so a plain space can separate the words of an event line: "a b"
// becomes a\x20b.
void Escape(std::string& out, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u > 0x20 && u < 0x7f && c != '\\') {
      out += c;
    } else {
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
}

bool Unescape(std::string_view in, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '\\') {
      out += in[i];
      continue;
    }
    // Three more characters must follow the backslash; on failure out keeps what was decoded so
    // far.
    if (i + 3 >= in.size() || in[i + 1] != 'x') return false;
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(in.data() + i + 2, in.data() + i + 4, value, 16);
    if (ec != std::errc() || end != in.data() + i + 4) return false;
    out += static_cast<char>(value);
    i += 3;
  }
  return true;
}

// from_chars skips no leading spaces and takes no plus sign, and it reports a number too large for
// T, so the text must be the number and nothing else.
template <class T>
bool ParseWhole(std::string_view text, T& value) {
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// Cuts rest at its first space and drops that space. Without one the word is everything and rest
// becomes empty; two spaces in a row give an empty word.
std::string_view Word(std::string_view& rest) {
  const std::size_t space = rest.find(' ');
  const std::string_view word = rest.substr(0, space);
  rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
  return word;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Events as text

std::string FormatEvent(const Event& e) {
  std::string out;
  switch (e.kind) {
    case EventKind::Press:
      out = e.count == 1 ? "press " : "presses " + std::to_string(e.count) + " ";
      Escape(out, e.target);
      break;
    case EventKind::Tap: {
      // Nine significant digits bring a float back to exactly the same value, so a replayed tap
      // lands on the same point.
      char buf[64];
      std::snprintf(buf, sizeof buf, "tap %.9g %.9g", static_cast<double>(e.x),
                    static_cast<double>(e.y));
      out = buf;
      break;
    }
    case EventKind::Type:
      out = "type ";
      Escape(out, e.target);
      // Escaped bytes hold no space, so this one marks where the path ends. An empty text leaves
      // the line ending in it, and ParseEvent reads that back as empty.
      out += ' ';
      Escape(out, e.text);
      break;
    case EventKind::Erase:
      out = "erase ";
      Escape(out, e.target);
      break;
    case EventKind::Clear:
      out = "clear ";
      Escape(out, e.target);
      break;
    case EventKind::Wait:
      out = "frames " + std::to_string(e.count);
      break;
    case EventKind::Earn:
      out = "earn " + std::to_string(e.count);
      break;
    case EventKind::Restart:
      out = "restart";
      break;
  }
  return out;
}

// Strips line ends, takes the first word as the command, and lets each branch read the remainder.
// The caller should pass error empty, because the type branch keeps a message that is already
// there.
std::optional<Event> ParseEvent(std::string_view line, std::string& error) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  std::string_view rest = line;
  const std::string_view command = Word(rest);
  Event e;
  auto path = [&](std::string_view text) {
    if (!Unescape(text, e.target) || e.target.empty()) {
      error = "bad path in: " + std::string(line);
      return false;
    }
    return true;
  };
  auto count = [&](std::string_view text) {
    if (!ParseWhole(text, e.count)) {
      error = "bad count in: " + std::string(line);
      return false;
    }
    return true;
  };
  if (command == "press") {
    e.kind = EventKind::Press;
    if (!path(rest)) return std::nullopt;
  } else if (command == "presses") {
    e.kind = EventKind::Press;
    if (!count(Word(rest)) || !path(rest)) return std::nullopt;
  } else if (command == "tap") {
    e.kind = EventKind::Tap;
    const std::string_view xs = Word(rest);
    if (!ParseWhole(xs, e.x) || !ParseWhole(rest, e.y)) {
      error = "bad point in: " + std::string(line);
      return std::nullopt;
    }
  } else if (command == "type") {
    e.kind = EventKind::Type;
    const std::string_view target = Word(rest);
    if (!path(target) || !Unescape(rest, e.text)) {
      if (error.empty()) error = "bad text in: " + std::string(line);
      return std::nullopt;
    }
  } else if (command == "erase" || command == "clear") {
    e.kind = command == "erase" ? EventKind::Erase : EventKind::Clear;
    if (!path(rest)) return std::nullopt;
  } else if (command == "frames") {
    e.kind = EventKind::Wait;
    if (!count(rest)) return std::nullopt;
  } else if (command == "earn") {
    e.kind = EventKind::Earn;
    if (!count(rest)) return std::nullopt;
  } else if (command == "restart" && rest.empty()) {
    e.kind = EventKind::Restart;
  } else {
    error = "not an event: " + std::string(line);
    return std::nullopt;
  }
  return e;
}

// ---------------------------------------------------------------------------------------------
// The scene's elements

void SceneCatalog::Refresh() {
  // The lists hold raw pointers, good only while these three values stay the same. The accessors
  // return references to the lists, so a caller must not keep iterating one over a frame, after
  // which a refresh may clear it.
  if (engine_.generation() == generation_ && engine_.loadedScene() == loaded_ &&
      engine_.survivors() == survivors_) {
    return;
  }
  generation_ = engine_.generation();
  loaded_ = engine_.loadedScene();
  survivors_ = engine_.survivors();
  buttons_.clear();
  inputs_.clear();
  bars_.clear();
  ForEachObject(engine_, [&](GameObject& o) {
    for (auto& c : o.components()) {
      const auto kind = c->elementKind();
      if (!kind) continue;
      switch (*kind) {
        case ElementKind::Button:
          buttons_.push_back(static_cast<Button*>(c.get()));
          break;
        case ElementKind::Input:
          inputs_.push_back(static_cast<TextInput*>(c.get()));
          break;
        case ElementKind::Fill:
          bars_.push_back(static_cast<FillBar*>(c.get()));
          break;
        case ElementKind::Panel:
        case ElementKind::Picture:
        case ElementKind::Label:
        case ElementKind::Audio:
          break;  // nothing for the monkey to press, type into or check
      }
    }
  });
}

Button* SceneCatalog::FindButton(std::string_view path) {
  GameObject* o = engine_.FindObject(path);
  return o == nullptr ? nullptr : o->Get<Button>();
}

TextInput* SceneCatalog::FindInput(std::string_view path) {
  GameObject* o = engine_.FindObject(path);
  return o == nullptr ? nullptr : o->Get<TextInput>();
}

// ---------------------------------------------------------------------------------------------
// Choosing events

Player::Player(GameSession& session, std::uint64_t seed, Invariants* invariants)
    : session_(session), invariants_(invariants), catalog_(session.engine()), rng_(seed) {}

// Builds a text from one of seven kinds of piece, or in the last tenth of the rolls from several.
// The draws come from rng_, so adding or reordering one changes the later events of a given seed.
std::string Player::RandomText() {
  static constexpr std::string_view kLetters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 '-._";
  // Emoji alone, with skin tones and joiners, flags, a keycap: pairs of UTF-16 units each.
  static constexpr std::string_view kEmoji[] = {
      "\xF0\x9F\x98\x80",
      "\xF0\x9F\x94\xAB",
      "\xF0\x9F\x92\xB0",
      "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD",
      "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7",
      "\xF0\x9F\x87\xAE\xF0\x9F\x87\xB9",
      "1\xEF\xB8\x8F\xE2\x83\xA3"};
  // Bytes no UTF-8 decoder may accept: lone continuation, overlong, surrogate, past U+10FFFF,
  // truncated sequences, and bytes that never occur.
  static constexpr std::string_view kInvalid[] = {"\x80",
                                                  "\xBF",
                                                  "\xC0\xAF",
                                                  "\xE0\x80\xAF",
                                                  "\xED\xA0\x80",
                                                  "\xED\xBF\xBF",
                                                  "\xF4\x90\x80\x80",
                                                  "\xF0\x9F\x98",
                                                  "\xE2\x82",
                                                  "\xC3",
                                                  "\xFE",
                                                  "\xFF",
                                                  "\xF8\x88\x80\x80\x80"};

  auto letters = [&](std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += kLetters[Below(kLetters.size())];
    return s;
  };
  // Each of the four ranges is equally likely, although they differ greatly in size. The second
  // ends at 0xD7FF and the third starts at 0xE000, which leaves out the surrogates: they have no
  // valid UTF-8 form.
  auto codePoint = [&]() {
    std::uint32_t cp = 0;
    switch (Below(4)) {
      case 0:
        cp = static_cast<std::uint32_t>(0x20 + Below(0x60));
        break;
      case 1:
        cp = static_cast<std::uint32_t>(0x80 + Below(0xD800 - 0x80));
        break;
      case 2:
        cp = static_cast<std::uint32_t>(0xE000 + Below(0x10000 - 0xE000));
        break;
      default:
        cp = static_cast<std::uint32_t>(0x10000 + Below(0x110000 - 0x10000));
        break;
    }
    std::string s;
    turf::AppendUtf8(s, cp);
    return s;
  };
  auto piece = [&](std::uint64_t kind) -> std::string {
    switch (kind) {
      case 0:
        return letters(3 + Below(10));
      case 1:
        return letters(Below(3));
      case 2: {
        std::string s;
        for (std::uint64_t i = 0, n = 1 + Below(10); i < n; ++i)
          s += kEmoji[Below(std::size(kEmoji))];
        return s;
      }
      case 3: {
        std::string s;
        for (std::uint64_t i = 0, n = 1 + Below(12); i < n; ++i) s += codePoint();
        return s;
      }
      case 4: {
        std::string s;
        for (std::uint64_t i = 0, n = 1 + Below(6); i < n; ++i) {
          // 0 to 31 are the control bytes themselves, NUL included; 32 stands for DEL, and 33 and
          // 34 give newline and carriage return a second chance each.
          const std::uint64_t pick = Below(35);
          s += pick < 32 ? static_cast<char>(pick)
                         : (pick == 32 ? '\x7f' : (pick == 33 ? '\n' : '\r'));
        }
        return s;
      }
      case 5: {
        std::string s;
        for (std::uint64_t i = 0, n = 1 + Below(6); i < n; ++i) {
          // Adjacent picks can still join into valid UTF-8, as 0xC3 followed by 0x80 does.
          s += Chance(0.5) ? std::string(kInvalid[Below(std::size(kInvalid))])
                           : std::string(1, static_cast<char>(0x80 + Below(0x80)));
        }
        return s;
      }
      default: {
        std::string s;
        // Usually 1000 to 4999 bytes, one time in ten up to 100999. The length counts bytes and
        // the last piece is not cut, so the text can run a few bytes over.
        const std::uint64_t n = 1000 + Below(Chance(0.1) ? 100000 : 4000);
        while (s.size() < n)
          s += Chance(0.7) ? letters(8) : (Chance(0.5) ? codePoint() : std::string(kEmoji[0]));
        return s;
      }
    }
  };
  const std::uint64_t roll = Below(100);
  if (roll < 35) return piece(0);
  if (roll < 45) return piece(1);
  if (roll < 55) return piece(2);
  if (roll < 65) return piece(3);
  if (roll < 75) return piece(4);
  if (roll < 85) return piece(5);
  if (roll < 90) return piece(6);
  std::string mixed;
  // Two to four pieces of kinds 0 to 5; the long kind 6 is left out.
  for (std::uint64_t i = 0, n = 2 + Below(3); i < n; ++i) mixed += piece(Below(6));
  return mixed;
}

// Draws one button at random in proportion to its weight and stores its path, not its pointer, so
// the event can be written down and replayed. Returns false with event untouched when no button
// passes the filters.
bool Player::PickPress(Event& event, bool pressableOnly, bool liveOnly) {
  // Going back undoes the way in, and earning has its own bursts, so both are chosen less often
  // than the buttons that lead somewhere.
  std::vector<std::pair<Button*, double>> choices;
  double total = 0;
  for (Button* b : catalog_.buttons()) {
    if (liveOnly && !b->live()) continue;
    if (pressableOnly && !b->pressable) continue;
    const double weight = HasAction(*b, kBackAction)   ? 0.25
                          : HasAction(*b, kEarnAction) ? 0.1
                                                       : 1.0;
    choices.emplace_back(b, weight);
    total += weight;
  }
  if (choices.empty()) return false;
  // With weights 1, 0.25 and 0.1 the total is 1.35. A Unit of 0.8 gives 1.08, the first button
  // takes off 1, and the 0.08 left is below 0.25, so the second is chosen.
  double pick = Unit() * total;
  Button* chosen = choices.back().first;
  for (const auto& [button, weight] : choices) {
    if (pick < weight) {
      chosen = button;
      break;
    }
    pick -= weight;
  }
  event.kind = EventKind::Press;
  event.target = chosen->gameObject().Path();
  return true;
}

// Six taps in ten aim inside a live button or input, picked evenly; the others, and those with
// nothing live to aim at, take any point. Something lying on top may still be what the tap
// reaches.
void Player::PickTap(Event& event) {
  event.kind = EventKind::Tap;
  std::vector<Component*> live;
  if (Chance(0.6)) {
    for (Button* b : catalog_.buttons()) {
      if (b->live()) live.push_back(b);
    }
    for (TextInput* t : catalog_.inputs()) {
      if (t->live()) live.push_back(t);
    }
  }
  if (!live.empty()) {
    const Rect r = live[Below(live.size())]->gameObject().AbsoluteRect();
    event.x = r.x + static_cast<float>(Unit()) * r.w;
    event.y = r.y + static_cast<float>(Unit()) * r.h;
    return;
  }
  // Now and then off the screen too: the engine must take any point.
  const double margin = Chance(0.05) ? 200.0 : 0.0;
  event.x = static_cast<float>(-margin + Unit() * (kReferenceWidth + 2 * margin));
  event.y = static_cast<float>(-margin + Unit() * (kReferenceHeight + 2 * margin));
}

// Picks evenly in one pass: the n-th live input replaces the choice with a chance of 1 in n. Of
// three, the first survives with 1/2 times 2/3, which is 1/3. Only the target is set; the caller
// sets the kind.
bool Player::PickInput(Event& event) {
  TextInput* chosen = nullptr;
  std::size_t seen = 0;
  for (TextInput* t : catalog_.inputs()) {
    if (!t->live()) continue;
    if (Below(++seen) == 0) chosen = t;
  }
  if (chosen == nullptr) return false;
  event.target = chosen->gameObject().Path();
  return true;
}

// Rolls once and walks down the shares to a kind of event. A branch whose pick finds nothing does
// not roll again but falls through to the wait at the end, so an event always comes back.
Event Player::Next() {
  Event e;
  bool nameOnScreen = false;
  for (TextInput* t : catalog_.inputs()) nameOnScreen = nameOnScreen || t->live();

  // Out of a thousand. A field on screen draws more typing, so names do get entered.
  const std::uint64_t roll = Below(1000);
  const std::uint64_t typing = nameOnScreen ? 400 : 40;
  std::uint64_t edge = 0;
  // Each call moves the edge on by its share, so the order of the calls sets the ranges: after
  // 520, a share of 40 covers rolls 520 to 559. A call left out or made twice shifts those that
  // follow.
  auto within = [&](std::uint64_t share) {
    edge += share;
    return roll < edge;
  };
  if (within(520)) {
    if (PickPress(e, true, true)) {
      // Some screens want one button hammered: a battle is won by tapping fast.
      if (Chance(0.08)) e.count = static_cast<std::uint32_t>(5 + Below(200));
      return e;
    }
  } else if (within(40)) {
    if (PickPress(e, false, true)) return e;
  } else if (within(10)) {
    if (PickPress(e, false, false)) return e;
  } else if (within(70)) {
    PickTap(e);
    return e;
  } else if (within(typing)) {
    if (PickInput(e)) {
      e.kind = EventKind::Type;
      e.text = RandomText();
      return e;
    }
  } else if (within(typing / 5)) {
    if (PickInput(e)) {
      e.kind = EventKind::Clear;
      return e;
    }
  } else if (within(typing / 5)) {
    if (PickInput(e)) {
      e.kind = EventKind::Erase;
      return e;
    }
  } else if (within(25)) {
    e.kind = EventKind::Earn;
    e.count = static_cast<std::uint32_t>(Chance(0.2) ? 500 + Below(2500) : 1 + Below(300));
    return e;
  } else if (roll >= 998) {
    e.kind = EventKind::Restart;
    return e;
  }
  // Waits from one frame to fifteen seconds, spread evenly over the orders of magnitude, with
  // a good share just past a loading run so screens open and are played.
  e.kind = EventKind::Wait;
  if (Chance(0.25)) {
    // 288 to 347 frames, which is 4.8 to about 5.8 seconds at 60 frames a second.
    e.count = static_cast<std::uint32_t>(288 + Below(60));
  } else {
    // Raises 900 to a power from 0 to 1: 0 gives 1 frame, 0.5 gives 30, and near 1 almost 900. The
    // clamp guards the ends against rounding.
    const double frames = std::exp(Unit() * std::log(static_cast<double>(kLongestWaitFrames)));
    e.count = static_cast<std::uint32_t>(std::clamp(frames, 1.0, double{kLongestWaitFrames}));
  }
  return e;
}

// ---------------------------------------------------------------------------------------------
// Playing events

void Player::Frame() {
  // Both watchers must look before RunFrame, because they recognise a hand-over by comparing the
  // state on either side of it.
  if (invariants_ != nullptr) invariants_->BeforeFrame();
  routing_.Before(session_.engine());
  session_.engine().RunFrame(kFrameSeconds);
  ++figures_.frames;
  // One panel shown is counted under its index, capped at the last slot; no panel or several at
  // once go to the last slot too. With 8 slots, panel 3 counts in slot 3 and panel 9 in slot 7.
  if (const auto routed = routing_.After(session_.engine())) {
    const std::size_t last = figures_.routings.size() - 1;
    const std::size_t slot =
        routed->shown == 1 ? std::min(static_cast<std::size_t>(routed->index), last) : last;
    ++figures_.routings[slot];
  }
  // Keeps the first broken rule: once one is set, AfterFrame is not asked again, and the loops in
  // Apply stop.
  if (invariants_ != nullptr && !broken_) broken_ = invariants_->AfterFrame();
}

bool Player::IsConfirm(const Button& button) const {
  return HasAction(button, kConfirmAction);
}

void Player::NoteConfirm() {
  // What the confirmation will read: the field of the registered name-entry component.
  const TextInput* field = nullptr;
  ForEachObject(session_.engine(), [&](GameObject& o) {
    if (field != nullptr) return;
    if (auto* ask = o.Get<AskForName>()) field = ask->nametxt;
  });
  const std::string text = field != nullptr ? field->text() : std::string();
  // Counted in UTF-16 units, not bytes or characters: a single emoji above U+FFFF is two units and
  // still short, two of them make four.
  if (Utf16Length(text) >= AskForName::kShortestName) {
    ++figures_.namesConfirmed;
  } else {
    ++figures_.shortNames;
  }
  if (invariants_ != nullptr) invariants_->NameConfirmed(text);
}

// A press is a touch, as a player's is: at the middle of the button's part on screen, reaching
// whatever lies on top there. Pressed through a cover, buttons would reach states no player
// can, such as a preparation started under the loading screen.
void Player::Press(Button* button) {
  // A null button counts as neither delivered nor ignored but still takes a frame, so an event of
  // n presses lasts n frames unless a rule breaks.
  if (button != nullptr) {
    const auto aim = ScriptRunner::AimAt(button->gameObject());
    // Without a point to aim at nothing is queued. A covered button is still touched at its point,
    // and the cover gets the tap while the press counts as ignored.
    const Component* hit = aim ? Touch((*aim)[0], (*aim)[1]) : nullptr;
    if (hit == button && button->pressable) {
      ++figures_.pressesDelivered;
      if (figures_.buttonsPressed.size() < 4096)
        figures_.buttonsPressed.insert(button->gameObject().Path());
    } else {
      ++figures_.pressesIgnored;
    }
  }
  Frame();
}

// HitTest looks at the scene as it is now, while the queued tap waits for the next frame. The
// returned pointer should be used before that frame runs, as it may destroy the component.
const Component* Player::Touch(float x, float y) {
  Engine& engine = session_.engine();
  const Component* hit = engine.HitTest(x, y);
  if (hit != nullptr && hit->elementKind() == ElementKind::Button) {
    if (auto& b = static_cast<const Button&>(*hit); b.pressable && IsConfirm(b)) NoteConfirm();
  }
  engine.QueueTap(x, y);
  return hit;
}

std::optional<Violation> Player::Apply(const Event& e) {
  broken_.reset();
  ++figures_.events;
  Engine& engine = session_.engine();
  switch (e.kind) {
    case EventKind::Press:
      // Looked up again for each press, because the frame of the one before may have destroyed or
      // replaced the button.
      for (std::uint32_t i = 0; i < e.count && !broken_; ++i) Press(catalog_.FindButton(e.target));
      break;
    case EventKind::Tap: {
      ++figures_.taps;
      const Component* hit = Touch(e.x, e.y);
      if (hit != nullptr && hit->elementKind() == ElementKind::Button &&
          static_cast<const Button&>(*hit).pressable) {
        ++figures_.tapsOnButtons;
      }
      Frame();
      break;
    }
    case EventKind::Type:
      ++figures_.texts;
      if (TextInput* input = catalog_.FindInput(e.target)) engine.QueueText(*input, e.text);
      Frame();
      break;
    case EventKind::Erase:
    case EventKind::Clear:
      // These edits go straight to the input and not through the engine's queue, so whether it is
      // live is checked here.
      if (TextInput* input = catalog_.FindInput(e.target); input != nullptr && input->live()) {
        if (e.kind == EventKind::Erase) {
          input->Backspace();
        } else {
          input->Clear();
        }
      }
      Frame();
      break;
    case EventKind::Wait:
      for (std::uint32_t i = 0; i < e.count && !broken_; ++i) Frame();
      break;
    case EventKind::Earn:
      for (std::uint32_t i = 0; i < e.count && !broken_; ++i) {
        // Chosen anew each round, since a press can change the screen; the last live earning
        // button found is used. With none, Press gets null and just runs the frame.
        Button* earn = nullptr;
        for (Button* b : catalog_.buttons()) {
          if (b->live() && HasAction(*b, kEarnAction)) earn = b;
        }
        if (earn != nullptr) ++figures_.earnPresses;
        Press(earn);
      }
      break;
    case EventKind::Restart:
      ++figures_.restarts;
      session_.Restart();
      break;
  }
  figures_.highestBalance =
      std::max<std::int64_t>(figures_.highestBalance, session_.store().GetInt(keys::kCurrentMoney));
  // Skipped when a frame already broke a rule, so that first violation is what comes back.
  if (!broken_ && invariants_ != nullptr) broken_ = invariants_->Check();
  return broken_;
}

}  // namespace turf::monkey
