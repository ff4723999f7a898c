#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "scenes/GameSession.h"

namespace turf::bench {

// The frame the player runs: 60 frames a second, as the desktop's display does.
inline constexpr double kFrame = 1.0 / 60.0;

// Plays the real game the way a person does: by pressing the buttons on screen, one frame at a
// time at 60 frames a second. Buttons are looked up by path once and kept until objects are
// destroyed, so the driver's own lookups stay out of the figures.
class ScriptedPlayer {
 public:
  explicit ScriptedPlayer(GameSession& session) : session_(session) {}

  Engine& engine() { return session_.engine(); }
  PreferenceStore& store() { return session_.store(); }
  double time() { return engine().gameTime(); }

  GameObject* Object(std::string_view path) { return engine().FindObject(path); }
  bool Active(std::string_view path) {
    GameObject* o = Object(path);
    return o != nullptr && o->active();
  }

  Button* FindButton(std::string_view path);

  // One frame of kFrame, after a "+1" tap when one is due (see EarnWhileWaiting).
  void Frame();
  // Frames for `seconds` of game time.
  void Seconds(double seconds);
  // Runs frames until `done` holds; false if it did not within `limit` seconds.
  bool Until(const std::function<bool()>& done, double limit = 30.0);

  // Presses a live button as a tap does; false (and counted) when it is not on screen.
  bool Press(std::string_view path);

  // Taps "+1" in the top bar this many times a second while frames run (0: never).
  void EarnWhileWaiting(double perSecond);

  // Waits for a loading run to finish and land on `panel`.
  bool LandOn(std::string_view panel);

  // A new player's first run, from the splash through the name entry and the welcome to home.
  void FirstRun();

  static constexpr const char* kHome = "Gameplay/Panels/World";
  static constexpr const char* kContinentPanel = "Gameplay/Panels/Continent";
  static constexpr const char* kTerritoryPanel = "Gameplay/Panels/Territory";
  static constexpr const char* kBattlePanel = "Gameplay/Panels/Battle";
  static constexpr const char* kVictoryPanel = "Gameplay/Panels/Victory";
  static constexpr const char* kPreparation = "Gameplay/Overlays/Preparation";
  static constexpr const char* kBattleLost = "Gameplay/Overlays/BattleLost";

  // The object naming a continent on the panels ("NorthAmerica", ...).
  static std::string ContinentObject(int continent);
  // The territory page of a continent's territory `number` (from 0).
  static std::string PagePath(int continent, int number);

  // From home through the continent map to a territory page: two loading runs.
  bool OpenTerritory(int continent, int number);

  // Opens each tab of the page and presses each buy button up to `each` times.
  void BuyOnPage(int continent, int number, int each);

  // From a territory page: preparation with a full set of reinforcements, the click battle
  // tapped at `tapsPerSecond`, then the way home from whichever end it had (both results lead
  // back to the territory page first).
  bool Battle(int continent, int number, double tapsPerSecond);

  // Back from a territory page to home: two loading runs.
  bool BackHome();

  std::uint64_t frames = 0;
  std::uint64_t presses = 0;
  std::uint64_t missedPresses = 0;
  std::uint64_t earnTaps = 0;
  std::uint64_t purchases = 0;
  std::uint64_t battles = 0;
  std::uint64_t victories = 0;

 private:
  GameSession& session_;
  std::unordered_map<std::string, Button*> buttons_;
  std::uint64_t generation_ = ~std::uint64_t{0};
  double earnPerSecond_ = 0;
  double nextEarn_ = 0;
};

}  // namespace turf::bench
