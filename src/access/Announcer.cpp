/*
 * Turns what the rules did and what the screen now shows into sentences to be told. Hear gathers a
 * frame's outcomes into pending_ and balanceMoved_; Update hears the last frame if that was not
 * done, then writes the heading, the balance, the gathered results and the countdowns, in that
 * order, and empties what was gathered. The heading and countdown texts kept from one Update are
 * what the next compares with, so things that stand unchanged are not repeated.
 */
#include "access/Announcer.h"

#include <algorithm>
#include <charconv>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Outcomes.h"
#include "platform/PreferenceStore.h"
#include "scenes/Continents.h"
#include "state/SaveKeys.h"
#include "territories/Territories.h"

namespace turf::render {

namespace {

// The top bar stands above this height; a screen's heading is its first text below it.
constexpr float kBelowTopBar = 110;

// Territories are numbered straight through the continents: the quotient picks the continent, and
// the remainder, counted from 1, the place in it. The number must not be negative or run past the
// last continent, since it indexes kNames.
std::string TerritoryName(int territory) {
  return std::string(continents::kNames[static_cast<std::size_t>(territory /
                                                                 territory::kTerritoryNumbers)]) +
         " " + std::to_string(territory % territory::kTerritoryNumbers + 1);
}

}  // namespace

// The number must end exactly at the final s: "10s" gives "10 seconds left", while "1.5s" stops at
// the point and gives nothing. The length test also keeps back() off an empty text.
std::string CountdownWords(const std::string& text) {
  if (text.size() < 2 || text.back() != 's') return {};
  int seconds = 0;
  const char* end = text.data() + text.size() - 1;
  const auto [at, error] = std::from_chars(text.data(), end, seconds);
  if (error != std::errc{} || at != end) return {};
  if (seconds != 10 && seconds != 5 && seconds != 3 && seconds != 2 && seconds != 1) return {};
  return std::to_string(seconds) + (seconds == 1 ? " second left" : " seconds left");
}

void Announcer::Hear(const Engine& engine) {
  // A frame already heard is skipped, so the call from Update cannot tell a purchase twice.
  if (engine.frameCount() == heardFrame_) return;
  heardFrame_ = engine.frameCount();
  const Component* pressed = nullptr;
  for (const Outcome& o : engine.outcomes()) {
    switch (o.kind) {
      case Outcome::Kind::Pressed:
        // A purchase further down the list takes its name from this control; with no press before
        // it, only the balance is told.
        pressed = o.control;
        break;
      case Outcome::Kind::Earned:
        balanceMoved_ = true;
        break;
      case Outcome::Kind::LevelBought:
      case Outcome::Kind::ReinforcementBought:
        balanceMoved_ = true;
        // Named by the block the pressed control stands in ("Seeds"), told as its level
        // label shows it.
        if (pressed != nullptr) {
          const std::string suffix = o.kind == Outcome::Kind::LevelBought
                                         ? "/" + std::to_string(territory::kTopLevel)
                                         : "";
          pending_.push_back(BlockName(pressed->gameObject()) + " level " +
                             std::to_string(o.level) + suffix);
        }
        break;
      case Outcome::Kind::BattleWon:
        pending_.emplace_back("Battle won");
        break;
      case Outcome::Kind::BattleLost:
        pending_.emplace_back("Battle lost");
        break;
      case Outcome::Kind::TerritoryConquered:
        pending_.push_back(TerritoryName(o.territory) + " conquered");
        break;
      case Outcome::Kind::LevelRefused:
      case Outcome::Kind::ReinforcementRefused:
      case Outcome::Kind::Hit:
      case Outcome::Kind::CategoryCounted:
      case Outcome::Kind::NameConfirmed:
        break;
    }
  }
}

void Announcer::Update(const Engine& engine, const AccessibleFrame& frame,
                       std::vector<Announcement>& out) {
  out.clear();
  Hear(engine);

  // A screen's heading, when a routing put a new one up.
  std::string heading;
  for (const AccessibleItem& item : frame.items) {
    if (item.role == AccessibleItem::Role::Text && item.rect.y >= kBelowTopBar) {
      heading = item.name;
      break;
    }
  }
  // A result's panel is headed by the result itself ("Battle lost"): told once.
  const bool headingTold = std::find(pending_.begin(), pending_.end(), heading) != pending_.end();
  if (started_ && !heading.empty() && heading != heading_ && !headingTold) {
    out.push_back({false, heading});
  }
  // Kept even when it was not told, so that a later Update does not bring it up late. A frame
  // without a heading leaves the old one standing.
  if (!heading.empty()) heading_ = heading;

  if (started_ && balanceMoved_) {
    // Read from the store now, so several earnings since the last Update make one sentence with
    // the latest value.
    out.push_back({true, "Balance $" + std::to_string(engine.store().GetInt(keys::kCurrentMoney))});
  }
  balanceMoved_ = false;
  if (started_) {
    for (std::string& words : pending_) out.push_back({false, std::move(words)});
  }
  pending_.clear();

  // The countdowns on screen: their texts at the moments told.
  std::vector<Countdown> countdowns;
  for (const AccessibleItem& item : frame.items) {
    if (item.role != AccessibleItem::Role::Text) continue;
    const std::string words = CountdownWords(item.name);
    if (words.empty()) continue;
    countdowns.push_back({item.element, item.name});
    const bool told = std::any_of(countdowns_.begin(), countdowns_.end(), [&](const Countdown& c) {
      return c.element == item.element && c.text == item.name;
    });
    if (started_ && !told) out.push_back({false, words});
  }
  // Replaced whole: a label resting at "5s" is told once, but one that leaves "5s" and comes back
  // to it at a later Update is told again.
  countdowns_ = std::move(countdowns);
  started_ = true;
}

}  // namespace turf::render
