/*
 * Turns differences between two successive frames into sentences to be spoken. Each Update
 * compares the screen and the save with values remembered from the call before, appends what
 * differs, and stores the new values even when it says nothing. Rescan supplies the component
 * pointers and their starting values, and must run before those pointers are read whenever the
 * engine's generation has moved on. Headings and countdowns come from the frame's description
 * instead, so they need no pointers.
 */
#include "render/Announcer.h"

#include <algorithm>
#include <charconv>

#include "platform/Button.h"
#include "platform/ElementWalk.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "scenes/Continents.h"
#include "scenes/FeedbackCues.h"
#include "territories/Territories.h"

namespace turf::render {

namespace {

// The top bar stands above this height; a screen's heading is its first text below it.
constexpr float kBelowTopBar = 110;

// The texts of a shown panel, first lines first: its title and what it says under it.
std::string PanelWords(GameObject& panel) {
  std::string words;
  int lines = 0;
  // The line count is tested twice: here to pass over further objects once two lines are found,
  // and below because one object may carry several labels.
  ForEachObject(panel, [&](const GameObject& o) {
    if (lines >= 2 || !o.active()) return;
    for (const auto& c : o.components()) {
      if (!c->enabled() || c->elementKind() != ElementKind::Label) continue;
      const std::string& text = static_cast<const Label&>(*c).text();
      if (text.empty() || lines >= 2) continue;
      if (!words.empty()) words += ' ';
      words += text;
      ++lines;
    }
  });
  return words;
}

// Splits a flat index into continent and number: index 0 gives the first continent's name followed
// by 1, and the number starts again at 1 for the next continent.
std::string TerritoryName(int territory) {
  return std::string(continents::kNames[static_cast<std::size_t>(territory /
                                                                 territory::kTerritoryNumbers)]) +
         " " + std::to_string(territory % territory::kTerritoryNumbers + 1);
}

}  // namespace

std::string CountdownWords(const std::string& text) {
  if (text.size() < 2 || text.back() != 's') return {};
  int seconds = 0;
  const char* end = text.data() + text.size() - 1;
  // The number must fill everything before the "s": "10s" parses to 10 and stops at the end, while
  // "1.5s" stops at the point and is refused.
  const auto [at, error] = std::from_chars(text.data(), end, seconds);
  if (error != std::errc{} || at != end) return {};
  if (seconds != 10 && seconds != 5 && seconds != 3 && seconds != 2 && seconds != 1) return {};
  return std::to_string(seconds) + (seconds == 1 ? " second left" : " seconds left");
}

// Values are taken as they stand now, so a change that came along with the new generation is not
// announced.
void Announcer::Rescan(const Engine& engine) {
  generation_ = engine.generation();
  balance_ = nullptr;
  levels_.clear();
  shown_.clear();
  countdowns_.clear();
  ForEachObject(engine, [this](const GameObject& o) {
    if (const ShowCue* cue = o.Get<ShowCue>()) shown_.push_back({cue, cue->timesShown()});
    const TapCue* cue = o.Get<TapCue>();
    if (cue == nullptr) return;
    if (cue->kind == TapCue::Kind::Earn && cue->granted != nullptr) balance_ = cue->granted;
    if ((cue->kind == TapCue::Kind::Purchase || cue->kind == TapCue::Kind::Reinforce) &&
        cue->level != nullptr) {
      const Button* button = o.Get<Button>();
      // Without a button the press count stays 0, and no refusal can be told for this level.
      levels_.push_back({cue->level, cue->level->revision(), BlockName(o), cue, button,
                         button != nullptr ? button->timesPressed() : 0});
    }
  });
  if (balance_ != nullptr) balanceText_ = balance_->text();
}

void Announcer::Update(const Engine& engine, const AccessibleFrame& frame,
                       std::vector<Announcement>& out) {
  out.clear();
  // True when any press ran since the last call; it separates a level that was bought from a label
  // that was merely rewritten.
  const bool pressed = engine.pressesRun() != presses_;
  presses_ = engine.pressesRun();
  if (engine.generation() != generation_) Rescan(engine);

  // A screen's heading, when a routing put a new one up.
  std::string heading;
  // Takes the first match in the frame's order, which need not be the highest on screen.
  for (const AccessibleItem& item : frame.items) {
    if (item.role == AccessibleItem::Role::Text && item.rect.y >= kBelowTopBar) {
      heading = item.name;
      break;
    }
  }
  if (started_ && !heading.empty() && heading != heading_) out.push_back({false, heading});
  // A frame without a heading keeps the old one, so the same heading coming back is not told
  // again.
  if (!heading.empty()) heading_ = heading;

  if (balance_ != nullptr && balance_->text() != balanceText_) {
    balanceText_ = balance_->text();
    if (started_) out.push_back({true, "Balance $" + balanceText_});
  }

  for (Level& level : levels_) {
    const bool tapped = level.button != nullptr && level.button->timesPressed() != level.presses;
    // Noted even while the label is hidden, so an old press is not reported as a refusal later.
    if (tapped) level.presses = level.button->timesPressed();
    const bool shown = started_ && level.label->gameObject().active();
    if (level.label->revision() != level.revision) {
      level.revision = level.label->revision();
      if (shown && pressed) out.push_back({false, level.name + " level " + level.label->text()});
    } else if (shown && tapped && level.cue->offer() != TapCue::Offer::Open) {
      // Refused: the reason the bubble over the button gives.
      out.push_back(
          {false, level.name + ": " + std::string(TapCue::RefusalText(level.cue->offer()))});
    }
  }

  // The countdowns on screen: their texts at the moments told.
  std::vector<Countdown> countdowns;
  for (const AccessibleItem& item : frame.items) {
    if (item.role != AccessibleItem::Role::Text) continue;
    const std::string words = CountdownWords(item.name);
    if (words.empty()) continue;
    countdowns.push_back({item.element, item.name});
    // Both element and text must match: a label that shows "5s" over many frames is told once, and
    // its change to "3s" is told anew.
    const bool told = std::any_of(countdowns_.begin(), countdowns_.end(), [&](const Countdown& c) {
      return c.element == item.element && c.text == item.name;
    });
    if (started_ && !told) out.push_back({false, words});
  }
  countdowns_ = std::move(countdowns);

  for (Shown& shown : shown_) {
    if (shown.cue->timesShown() == shown.times) continue;
    shown.times = shown.cue->timesShown();
    if (!started_) continue;
    const std::string words = PanelWords(shown.cue->gameObject());
    // Its title is the heading just told: the result is told once, whole.
    if (!out.empty() && !out.front().balance && words.rfind(out.front().text, 0) == 0) {
      out.erase(out.begin());
    }
    out.push_back({false, words});
  }

  for (std::size_t t = 0; t < territory::kTerritoryKeys.size(); ++t) {
    const bool conquered = engine.store().GetString(territory::kTerritoryKeys[t].conquered) ==
                           territory::kConquestValue;
    if (started_ && conquered && !conquered_[t]) {
      out.push_back({false, TerritoryName(static_cast<int>(t)) + " conquered"});
    }
    // Follows the marker both ways, so a territory that loses it and is conquered again is
    // announced again.
    conquered_[t] = conquered;
  }
  // Set last, because every check above relies on it to stay silent during the first call.
  started_ = true;
}

}  // namespace turf::render
