/*
 * Judges a session against rules that must hold however it is played, and reports the first broken
 * one as a violation with a rule name and a detail. The frame rules need BeforeFrame and
 * AfterFrame called around one and the same frame, because they compare what was shown before it
 * with what is shown after. Check stands apart from frames: it reads the saved entries, the screen
 * number and the fill bars as they are at the call. The expected player name is held here and not
 * taken from the store, so a confirmed name has to be passed in through NameConfirmed.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "battle/ClickScript.h"
#include "flow/Loading.h"
#include "flow/TopBar.h"
#include "platform/Engine.h"
#include "platform/FillBar.h"
#include "platform/GameObject.h"
#include "platform/ListEntry.h"
#include "platform/Panel.h"
#include "platform/PreferenceStore.h"
#include "platform/Utf8.h"
#include "scenes/GameSession.h"
#include "state/SaveKeys.h"
#include "territories/TerritoryPanel.h"
#include "tools/script/Monkey.h"

namespace turf::monkey {

namespace {

// The last part of a level's key and the lowest level accepted for it. Check joins a region word,
// a digit and this word, so "NAmerica", '1' and "Seeds" give "NAmerica1Seeds".
struct Stat {
  const char* word;
  std::int32_t initial;
};
constexpr const char* kRegionWords[] = {"NAmerica", "SAmerica", "Europe"};
constexpr Stat kStats[] = {{"Seeds", 3}, {"Water", 3}, {"Plant", 3},   {"Package", 2}, {"Cooks", 2},
                           {"Vans", 2},  {"Arms", 1},  {"Gangsta", 1}, {"Cars", 1}};
// The highest level accepted, itself included, for every stat alike.
constexpr std::int32_t kTopLevel = 6;

// A territory's progress counter, its three completion markers and its conquest marker.
struct Territory {
  const char* counter;
  // Only the presence of these keys is counted; the values stored under them are not read.
  const char* markers[3];
  const char* conquest;
};
constexpr Territory kTerritories[] = {
    {"N1progressamount", {"NPDone", "NDDone", "NSDone"}, "N1Conquered"},
    {"SA1progressamount", {"SPDone", "SDDone", "SSDone"}, "SA1Conquered"},
    {"E1progressamount", {"EPDone", "EDDone", "ESDone"}, "E1Conquered"},
    {"N2progressamount", {"NP2Done", "ND2Done", "NS2Done"}, "N2Conquered"},
    {"SA2progressamount", {"SP2Done", "SD2Done", "SS2Done"}, "SA2Conquered"},
    {"E2progressamount", {"EP2Done", "ED2Done", "ES2Done"}, "E2Conquered"},
};

// The rule name is what Shrink compares to tell whether two runs fail alike, so it must stay the
// same for one kind of break. Whatever varies from run to run belongs in the detail.
Violation Broken(std::string rule, std::string detail) {
  return {std::move(rule), std::move(detail)};
}

}  // namespace

// Keeps what After needs to recognise a routing. The generation is kept beside the pointer because
// a new object can be given the address of a destroyed one, and the pointers alone would then look
// equal.
void RoutingWatch::Before(const Engine& engine) {
  watched_ = Loading::instance;
  generation_ = engine.generation();
  wasLoading_ = watched_ != nullptr && watched_->gameObject().active();
}

// A routing is seen as the loading object going from active to inactive within one frame. The
// instance is compared before watched_ is used again, so a pointer that is no longer the
// registered one is not followed.
std::optional<RoutingWatch::Routing> RoutingWatch::After(const Engine& engine) const {
  if (!wasLoading_ || Loading::instance != watched_ || engine.generation() != generation_) {
    return std::nullopt;
  }
  if (watched_->gameObject().active()) return std::nullopt;
  Routing r;
  // The index ends as that of the last active panel, so it means something only when exactly one
  // is shown. With panels 2 and 5 active the result is shown 2 and index 5.
  for (std::size_t i = 0; i < watched_->allpanels.size(); ++i) {
    if (watched_->allpanels[i]->active()) {
      ++r.shown;
      r.index = static_cast<int>(i);
    }
  }
  return r;
}

// Takes the name state from the store as it is now, so a session that starts from a save with a
// name already passes the name rules. Build it before the first event is applied.
Invariants::Invariants(GameSession& session) : session_(session), catalog_(session.engine()) {
  const PreferenceStore& store = session_.store();
  named_ = store.Contains(keys::kFirstTime);
  name_ = store.GetString(keys::kMyName);
}

void Invariants::NameConfirmed(std::string_view text) {
  // A shorter text leaves the expected name as it was. "Al" is two units and is ignored, while a
  // character outside the basic plane counts as two, so one of those and a letter are enough.
  if (Utf16Length(text) < 3) return;
  named_ = true;
  name_ = std::string(text);
}

void Invariants::BeforeFrame() {
  routing_.Before(session_.engine());
  battleWasShown_ = BattleShown();
}

// The battle and territory rules are tried after each frame, the other two only after a frame that
// routed. The first break found ends the search.
std::optional<Violation> Invariants::AfterFrame() {
  if (auto broken = CheckBattleOpening()) return broken;
  if (auto broken = CheckTerritoryPage()) return broken;
  const auto routed = routing_.After(session_.engine());
  // Routings made before "firsttime" is stored are not judged.
  if (!routed || !session_.store().Contains(keys::kFirstTime)) return std::nullopt;
  // Zero panels is a break as well as two or more. Past this test the index names the one panel
  // shown, which the next check relies on.
  if (routed->shown != 1) {
    return Broken("one-panel-after-routing",
                  std::to_string(routed->shown) +
                      " panels of the list shown after a routing (screennum " +
                      std::to_string(Loading::instance->screennum) + ")");
  }
  return CheckNothingOverRouted(routed->index);
}

// With no loading object, or no entry at the battle's place in the list, the battle counts as not
// shown.
bool Invariants::BattleShown() const {
  const Loading* loading = Loading::instance;
  const GameObject* battle =
      loading == nullptr ? nullptr : EntryAt(loading->allpanels, kBattleScreen);
  return battle != nullptr && battle->active();
}

std::optional<Violation> Invariants::CheckBattleOpening() const {
  // Frame by frame: the battle opens at a routing, before its first tick.
  if (battleWasShown_ || !BattleShown()) return std::nullopt;
  // BattleShown has just returned true, so the loading object and this entry are known to exist.
  const auto* click = Loading::instance->allpanels[kBattleScreen]->Get<ClickScript>();
  if (click == nullptr) return std::nullopt;
  const float full = click->battleSeconds;
  // Two values are accepted because the frame that opens the battle may already have run one tick.
  // If battleSeconds were 30 and the step 0.02, 30 and 29.98 would pass and 29.96 would not. The
  // comparison is exact, so the subtraction is done in float like the counter it is compared with.
  const float oneTickLess = full - static_cast<float>(Engine::kFixedStep);
  if (click->timeleft == full || click->timeleft == oneTickLess) return std::nullopt;
  return Broken("battle-opens-with-full-time",
                "a click battle opened with timeleft " + std::to_string(click->timeleft));
}

// Applies only while the territory panel is active. "Continent" picks the list, zero for the first
// and any other value for the second, and "MySelection" is the place in that list.
std::optional<Violation> Invariants::CheckTerritoryPage() const {
  const Loading* loading = Loading::instance;
  const GameObject* panel =
      loading == nullptr ? nullptr : EntryAt(loading->allpanels, kTerritoryScreen);
  if (panel == nullptr || !panel->active()) return std::nullopt;
  const auto* territories = panel->Get<TerritoryPanel>();
  if (territories == nullptr) return std::nullopt;
  const PreferenceStore& store = session_.store();
  const std::vector<GameObject*>& chosenList = store.GetInt(keys::kContinent) != 0
                                                   ? territories->Secondcontinents
                                                   : territories->firstcontinents;
  const GameObject* chosen = EntryAt(chosenList, store.GetInt(keys::kMySelection));
  std::string shown;
  int count = 0;
  // Both lists are walked, so a page left on from the other continent is counted and named too.
  for (const auto* list : {&territories->firstcontinents, &territories->Secondcontinents}) {
    for (const GameObject* page : *list) {
      if (page == nullptr || !page->active()) continue;
      ++count;
      shown += (shown.empty() ? "" : ", ") + page->name();
    }
  }
  // The count alone would accept a single wrong page, and the chosen page being active alone would
  // accept a second one beside it.
  if (count == 1 && chosen != nullptr && chosen->active()) return std::nullopt;
  return Broken("territory-page-is-the-chosen-one",
                "the territory panel shows [" + shown + "] while \"MySelection\" is " +
                    std::to_string(store.GetInt(keys::kMySelection)) + " and \"Continent\" is " +
                    std::to_string(store.GetInt(keys::kContinent)));
}

std::optional<Violation> Invariants::CheckNothingOverRouted(int index) const {
  // Just after a routing, the panel it showed is the top of the screen: only the top bar may
  // lie over it. Anything else that would take its touches was shown before the routing and
  // left behind.
  const GameObject* routed = Loading::instance->allpanels[static_cast<std::size_t>(index)];
  // The climb to the root gives the place in the scene order from which later roots count as lying
  // above.
  const GameObject* listRoot = routed;
  while (listRoot->parent() != nullptr) listRoot = listRoot->parent();
  const Rect area = routed->AbsoluteRect();
  std::string covering;
  // A hidden object ends the walk of its whole branch, and so does the top bar. A blocking panel
  // that misses the area does not, since its children may still reach into it. The first object
  // found stops all further walking.
  std::function<void(const GameObject&)> walk = [&](const GameObject& o) {
    if (!covering.empty() || !o.shown() || o.Get<TopBar>() != nullptr) return;
    const Panel* look = o.Get<Panel>();
    if (look != nullptr && look->BlocksInput()) {
      if (o.AbsoluteRect().Overlaps(area)) {
        covering = o.Path();
        return;
      }
    }
    for (const auto& child : o.children()) walk(*child);
  };
  bool above = false;
  for (const Scene* scene : session_.engine().scenes()) {
    for (const auto& root : scene->roots()) {
      // The test comes before the update, so the routed panel's own root is not walked, only the
      // roots after it. The flag is kept from scene to scene, so roots of later scenes are walked
      // as well.
      if (above) walk(*root);
      above = above || root.get() == listRoot;
    }
  }
  if (covering.empty()) return std::nullopt;
  return Broken("nothing-over-the-routed-panel",
                covering + " lies over " + routed->Path() + " just after a routing");
}

// Returns at the first break, so a later rule is judged only when the earlier ones hold.
std::optional<Violation> Invariants::Check() {
  const PreferenceStore& store = session_.store();

  const std::int32_t balance = store.GetInt(keys::kCurrentMoney);
  if (balance < 0)
    return Broken("balance-not-negative", "CurrentMoney is " + std::to_string(balance));

  for (const char* region : kRegionWords) {
    for (const char digit : {'1', '2'}) {
      for (const Stat& stat : kStats) {
        const std::string key = std::string(region) + digit + stat.word;
        // A level that was never stored is no break; only stored values must lie in the range.
        if (!store.Contains(key)) continue;
        const std::int32_t level = store.GetInt(key);
        // Both ends are allowed: a stored "NAmerica1Seeds" may be 3 to 6, a stored "NAmerica1Cars"
        // 1 to 6.
        if (level < stat.initial || level > kTopLevel) {
          return Broken("level-range", key + " is " + std::to_string(level) + ", outside " +
                                           std::to_string(stat.initial) + ".." +
                                           std::to_string(kTopLevel));
        }
      }
    }
  }

  for (const Territory& t : kTerritories) {
    const std::int32_t counter = store.GetInt(t.counter);
    int markers = 0;
    for (const char* marker : t.markers) markers += store.Contains(marker) ? 1 : 0;
    if (counter < 0 || counter > 3) {
      return Broken("progress-range", std::string(t.counter) + " is " + std::to_string(counter));
    }
    // With "NPDone" and "NDDone" stored, "N1progressamount" must be 2. Which of the three markers
    // exist makes no difference, only how many.
    if (counter != markers) {
      return Broken("progress-matches-markers",
                    std::string(t.counter) + " is " + std::to_string(counter) + " but " +
                        std::to_string(markers) + " completion markers exist");
    }
    // Runs one way only: a counter of 3 without the conquest marker passes. As the counter already
    // equals the markers here, a conquest also implies all three of them.
    if (store.Contains(t.conquest) && counter != 3) {
      return Broken("conquest-needs-progress", std::string(t.conquest) + " exists while " +
                                                   t.counter + " is " + std::to_string(counter));
    }
  }

  const bool firstTime = store.Contains(keys::kFirstTime);
  // Checked in both directions: a name without the key and the key without a name are both breaks.
  if (firstTime != named_) {
    return Broken("firsttime-iff-name", firstTime
                                            ? "\"firsttime\" is set but no name of three or more "
                                              "UTF-16 units was confirmed"
                                            : "a name of three or more UTF-16 units was "
                                              "confirmed but \"firsttime\" is not set");
  }
  if (named_ && store.GetString(keys::kMyName) != name_) {
    return Broken("name-as-typed", "\"MyName\" holds \"" + store.GetString(keys::kMyName) +
                                       "\", the last confirmed name was \"" + name_ + "\"");
  }

  if (const Loading* loading = Loading::instance) {
    const auto panels = static_cast<std::int32_t>(loading->allpanels.size());
    // An empty list fails for any number, since 0 is already past its end.
    if (loading->screennum < 0 || loading->screennum >= panels) {
      return Broken("screennum-in-list", "screennum is " + std::to_string(loading->screennum) +
                                             " with " + std::to_string(panels) + " panels");
    }
  }

  for (const FillBar* bar : catalog_.bars()) {
    const float fill = bar->fill();
    // Written as a negated range because every comparison with NaN is false, so a NaN fill is
    // reported too.
    if (!(fill >= 0.0f && fill <= 1.0f)) {
      return Broken("fill-in-range", bar->gameObject().Path() + " holds " + std::to_string(fill));
    }
  }
  return std::nullopt;
}

}  // namespace turf::monkey
