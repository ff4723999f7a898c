/*
 * Everything here advances the game through Frame: Press queues a button and runs one frame, while
 * Seconds and Until repeat frames up to a time or a condition. The longer scripts chain Press with
 * LandOn, so each has to start on the panel its first button belongs to. Earn taps are queued
 * inside Frame and therefore go on during waits and presses alike.
 */
#include "ScriptedPlayer.h"

#include "platform/TextInput.h"
#include "state/SaveKeys.h"
#include "territories/Territories.h"

namespace turf::bench {

Button* ScriptedPlayer::FindButton(std::string_view path) {
  if (engine().generation() != generation_) {
    buttons_.clear();
    generation_ = engine().generation();
  }
  auto it = buttons_.find(std::string(path));
  if (it != buttons_.end()) return it->second;
  GameObject* o = Object(path);
  Button* b = o != nullptr ? o->Get<Button>() : nullptr;
  // A path without a button is kept as null too, and stays null until the engine's generation
  // changes.
  buttons_.emplace(std::string(path), b);
  return b;
}

void ScriptedPlayer::Frame() {
  if (earnPerSecond_ > 0 && time() >= nextEarn_) {
    // The next tap is timed from now, so late or unavailable taps are not made up. The nanosecond
    // of slack absorbs rounding: at 10 taps a second the gap is six frames, and a sum a hair short
    // of 0.1 would otherwise wait for a seventh.
    nextEarn_ = time() + 1.0 / earnPerSecond_ - 1e-9;
    if (Button* earn = FindButton("Gameplay/TopBar/earnBtn"); earn != nullptr && earn->live()) {
      engine().QueuePress(*earn);
      ++earnTaps;
    }
  }
  engine().RunFrame(kFrame);
  ++frames;
}

void ScriptedPlayer::Seconds(double seconds) {
  // The same slack keeps one second at 60 frames when the summed time falls just short.
  const double until = time() + seconds - 1e-9;
  while (time() < until) Frame();
}

bool ScriptedPlayer::Until(const std::function<bool()>& done, double limit) {
  const double until = time() + limit;
  // The condition is tested before the clock, so one that already holds costs no frame and one met
  // by the last frame still counts.
  while (!done()) {
    if (time() >= until) return false;
    Frame();
  }
  return true;
}

bool ScriptedPlayer::Press(std::string_view path) {
  Button* b = FindButton(path);
  // A refused press runs no frame, so game time stands still for the caller.
  if (b == nullptr || !b->live() || !b->pressable) {
    ++missedPresses;
    return false;
  }
  engine().QueuePress(*b);
  Frame();
  ++presses;
  return true;
}

void ScriptedPlayer::EarnWhileWaiting(double perSecond) {
  earnPerSecond_ = perSecond;
  nextEarn_ = time();
}

bool ScriptedPlayer::LandOn(std::string_view panel) {
  return Until([&] { return Active(panel) && !Active("Gameplay/Loading"); });
}

void ScriptedPlayer::FirstRun() {
  Until([&] { return engine().sceneIndex() == 1; });
  Until([&] { return Active("Gameplay/AskForName/Dialog/nametxt"); });
  auto* input = Object("Gameplay/AskForName/Dialog/nametxt")->Get<turf::TextInput>();
  input->Clear();
  input->Type("Tony");
  Press("Gameplay/AskForName/Dialog/confirmBtn");
  Until([&] { return Active("Gameplay/WelcomeMessages/welcomepanel/continueBtn"); });
  Press("Gameplay/WelcomeMessages/welcomepanel/continueBtn");
  LandOn(kHome);
}

// The index is not checked: continent must be 0, 1 or 2.
std::string ScriptedPlayer::ContinentObject(int continent) {
  static constexpr const char* kNames[] = {"NorthAmerica", "SouthAmerica", "Europe"};
  return kNames[continent];
}

std::string ScriptedPlayer::PagePath(int continent, int number) {
  // Page names count from 1, so continent 2 and number 0 give "Europe1" under the territory panel.
  return std::string(kTerritoryPanel) + "/" + ContinentObject(continent) +
         std::to_string(number + 1);
}

bool ScriptedPlayer::OpenTerritory(int continent, int number) {
  if (!Press(std::string(kHome) + "/" + ContinentObject(continent) + "/openBtn")) return false;
  if (!LandOn(kContinentPanel)) return false;
  if (!Press(std::string(kContinentPanel) + "/" + ContinentObject(continent) + "Map/Territory" +
             std::to_string(number + 1) + "/enterBtn")) {
    return false;
  }
  return LandOn(PagePath(continent, number));
}

void ScriptedPlayer::BuyOnPage(int continent, int number, int each) {
  static constexpr const char* kTabButtons[] = {"productbtn", "deliverybtn", "securitybtn"};
  static constexpr const char* kTabs[] = {"producttab", "deliverytab", "securitytab"};
  const std::string page = PagePath(continent, number);
  for (int k = 0; k < territory::kCategories; ++k) {
    // The product tab is taken to be open already; the press after the loops returns to it, so
    // this holds for a second call.
    if (k != territory::kProduct) Press(page + "/" + kTabButtons[k]);
    for (int s = 0; s < territory::kStatsPerCategory; ++s) {
      const std::string buy =
          page + "/" + kTabs[k] + "/" + std::string(territory::kStats[k][s].key) + "/buyBtn";
      for (int i = 0; i < each; ++i) {
        const std::int32_t before = store().GetInt(keys::kCurrentMoney);
        Press(buy);
        // An accepted press may buy nothing, so a purchase counts only when the money has dropped.
        if (store().GetInt(keys::kCurrentMoney) < before) ++purchases;
      }
    }
  }
  Press(page + "/productbtn");
}

bool ScriptedPlayer::Battle(int continent, int number, double tapsPerSecond) {
  if (!Press(PagePath(continent, number) + "/battleBtn")) return false;
  if (!Press("Gameplay/Overlays/Briefing/Card/startBtn")) return false;  // past the briefing
  const std::string env = std::string(kPreparation) + "/Env" + std::to_string(continent);
  for (const char* kind : {"Arms", "Arms", "Gangsta", "Gangsta", "Gangsta", "Cars"}) {
    Press(env + "/" + kind + "/Buy");
  }
  if (!LandOn(kBattlePanel)) return false;
  const std::string fight = std::string(kBattlePanel) + "/fightBtn";
  // Earning pauses for the fight, so its frames carry fight taps alone, and resumes once the
  // battle panel closes.
  const double saved = earnPerSecond_;
  earnPerSecond_ = 0;
  double nextTap = time();
  while (Active(kBattlePanel)) {
    if (time() >= nextTap) {
      // Advancing from the due time rather than the clock keeps the average rate: 20 taps a second
      // means one every third frame. It also moves on when the press is refused, so the loop gets
      // back to running frames.
      nextTap += 1.0 / tapsPerSecond;
      Press(fight);
    } else {
      Frame();
    }
  }
  earnPerSecond_ = saved;
  ++battles;
  if (Active(kBattleLost)) {
    Press(std::string(kBattleLost) + "/Regroup");
  } else {
    if (!LandOn(kVictoryPanel)) return false;
    ++victories;
    Press(std::string(kVictoryPanel) + "/homeBtn");
  }
  if (!LandOn(kTerritoryPanel)) return false;
  return BackHome();
}

bool ScriptedPlayer::BackHome() {
  // Both presses use the same button, so the wait between them makes sure the second one starts
  // from the continent panel.
  Press("Gameplay/TopBar/backBtn");
  if (!LandOn(kContinentPanel)) return false;
  Press("Gameplay/TopBar/backBtn");
  return LandOn(kHome);
}

}  // namespace turf::bench
