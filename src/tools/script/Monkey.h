#pragma once

// The monkey: plays the game by random input and watches the rules of the saved state and the
// screen flow after every event. Seeded, so a run can be played again event for event, and a
// broken rule can be shrunk to a short list of events that still breaks it.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/PreferenceStore.h"

namespace turf {

class Button;
class Component;
class Engine;
class FillBar;
class GameSession;
class Loading;
class Scene;
class TextInput;

namespace monkey {

enum class EventKind : std::uint8_t {
  Press,    // `count` times: a touch at the middle of `target`'s button, then one frame
  Tap,      // queue a tap at (x, y), then one frame
  Type,     // queue `text` for the text input of `target`, then one frame
  Erase,    // take the last character off the text input of `target`, then one frame
  Clear,    // empty the text input of `target`, then one frame
  Wait,     // `count` frames
  Earn,     // `count` presses of the live earning button, one frame each
  Restart,  // close the game and start it again on the same store
};

// One step of play. Buttons and inputs are named by object path, so a list of events still
// means the same thing after other events have been taken out of it.
struct Event {
  EventKind kind = EventKind::Wait;
  std::string target;
  std::uint32_t count = 1;
  float x = 0, y = 0;
  std::string text;  // raw bytes, valid UTF-8 or not
};

// One line per event, readable and exact ("press Gameplay/TopBar/earnBtn", "type P t\xffx");
// bytes outside printable ASCII, spaces and backslashes are written as \xNN.
std::string FormatEvent(const Event& event);
// The inverse of FormatEvent; nullopt (with `error`) for a line it did not write.
std::optional<Event> ParseEvent(std::string_view line, std::string& error);

// A broken rule: `rule` is a short stable name (shrinking keeps to the same rule), `detail`
// says what was seen.
struct Violation {
  std::string rule;
  std::string detail;
};

// Every button, text input and fill bar of the running scenes, taken again whenever the engine
// has destroyed objects (its generation rose) or the scenes changed.
class SceneCatalog {
 public:
  explicit SceneCatalog(Engine& engine) : engine_(engine) {}
  void Refresh();
  const std::vector<Button*>& buttons() { return Refresh(), buttons_; }
  const std::vector<TextInput*>& inputs() { return Refresh(), inputs_; }
  const std::vector<FillBar*>& bars() { return Refresh(), bars_; }
  // The element on the object at `path`, live or not; null when there is none.
  Button* FindButton(std::string_view path);
  TextInput* FindInput(std::string_view path);

 private:
  Engine& engine_;
  std::uint64_t generation_ = ~std::uint64_t{0};
  const Scene* loaded_ = nullptr;
  const Scene* survivors_ = nullptr;
  std::vector<Button*> buttons_;
  std::vector<TextInput*> inputs_;
  std::vector<FillBar*> bars_;
};

// Sees the loading screen hand over to a panel: shown before a frame, hidden after it.
class RoutingWatch {
 public:
  struct Routing {
    int shown = 0;   // panels of the list shown after it
    int index = -1;  // the last of them, -1 for none
  };
  void Before(const Engine& engine);
  std::optional<Routing> After(const Engine& engine) const;

 private:
  const Loading* watched_ = nullptr;
  std::uint64_t generation_ = 0;
  bool wasLoading_ = false;
};

// The rules the game keeps whatever the player does, checked against the store and the scene.
// Name confirmations are told to it by whoever presses (it cannot see a press being delivered).
class Invariants {
 public:
  // Takes the store as it is now: a name already confirmed in an earlier session counts.
  explicit Invariants(GameSession& session);

  // A press of the name-entry confirmation is about to be delivered with `text` in the field.
  void NameConfirmed(std::string_view text);
  // Around every frame: watches the loading screen hand over to a panel.
  void BeforeFrame();
  std::optional<Violation> AfterFrame();
  // The rules of the store and the scene; run after every event.
  std::optional<Violation> Check();

 private:
  // What a player sees must be what the game chose: the territory page, a battle's full time,
  // and no overlay left over a panel a routing brought up.
  std::optional<Violation> CheckTerritoryPage() const;
  std::optional<Violation> CheckBattleOpening() const;
  std::optional<Violation> CheckNothingOverRouted(int index) const;
  bool BattleShown() const;

  GameSession& session_;
  SceneCatalog catalog_;
  bool named_ = false;  // a name of three or more UTF-16 units has been confirmed
  std::string name_;    // the last such name
  RoutingWatch routing_;
  bool battleWasShown_ = false;  // before the frame under way
};

// What a run reached, to show that it played deep and not just in the first screens.
struct Figures {
  std::uint64_t events = 0;
  std::uint64_t frames = 0;
  std::uint64_t pressesDelivered = 0;  // touches that reached their live, pressable button
  std::uint64_t pressesIgnored = 0;    // the rest: hidden, not pressable, covered, off screen
  std::uint64_t taps = 0;
  std::uint64_t tapsOnButtons = 0;
  std::uint64_t texts = 0;
  std::uint64_t namesConfirmed = 0;  // three UTF-16 units or more
  std::uint64_t shortNames = 0;
  std::uint64_t earnPresses = 0;
  std::uint64_t restarts = 0;
  std::array<std::uint64_t, 8> routings{};  // by panel index shown, the last slot for the rest
  std::int64_t highestBalance = 0;
  std::set<std::string> buttonsPressed;  // distinct paths, bounded by the scenes' size
};

// Chooses and plays events. Without invariants it only plays (the kill test's child).
class Player {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  static constexpr std::uint32_t kLongestWaitFrames = 15 * 60;

  Player(GameSession& session, std::uint64_t seed, Invariants* invariants);

  // The next event, chosen from what is on screen now.
  Event Next();
  // Plays the event; the first broken rule, if any, during or after it.
  std::optional<Violation> Apply(const Event& event);

  const Figures& figures() const { return figures_; }

 private:
  std::uint64_t Below(std::uint64_t n) { return n == 0 ? 0 : rng_() % n; }
  double Unit() { return static_cast<double>(rng_() >> 11) * 0x1.0p-53; }
  bool Chance(double p) { return Unit() < p; }
  std::string RandomText();
  bool PickPress(Event& event, bool pressableOnly, bool liveOnly);
  void PickTap(Event& event);
  bool PickInput(Event& event);

  void Frame();
  void Press(Button* button);
  // Queues a touch at (x, y), noting a name confirmation it will make; what it reaches.
  const Component* Touch(float x, float y);
  bool IsConfirm(const Button& button) const;
  void NoteConfirm();

  GameSession& session_;
  Invariants* invariants_;
  SceneCatalog catalog_;
  RoutingWatch routing_;
  std::mt19937_64 rng_;
  Figures figures_;
  std::optional<Violation> broken_;
};

// The store a run starts from (empty for a new game) and the game's own seed.
struct RunSetup {
  std::vector<std::pair<std::string, StoredValue>> initial;
  std::uint32_t gameSeed = 1;
};

// A store that starts with `initial` and keeps everything in memory.
std::unique_ptr<PreferenceStore> MakeMemoryStore(
    const std::vector<std::pair<std::string, StoredValue>>& initial);

struct ReplayResult {
  std::optional<Violation> violation;
  std::size_t brokenAfter = 0;  // index of the event during or after which it broke
};

// Plays `events` on a new game over an in-memory copy of the setup's store.
ReplayResult Replay(const RunSetup& setup, const std::vector<Event>& events);

// The events of a run of `Player` with `seed`, up to and including event `last`.
std::vector<Event> Record(const RunSetup& setup, std::uint64_t seed, std::size_t last);

// Takes out chunks of events (halving their size), then lowers counts, as long as the rest
// still breaks `rule`; stops when nothing more can go or `seconds` of wall time are used.
std::vector<Event> Shrink(const RunSetup& setup, std::vector<Event> events, const std::string& rule,
                          double seconds);

}  // namespace monkey
}  // namespace turf
