// The monkey's own parts: the rules it checks must catch each way of breaking them, a seed must
// play the same run every time, and its event lines must read back as the same events.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/ClickScript.h"
#include "flow/Loading.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "scenes/GameSession.h"
#include "tools/script/Monkey.h"

namespace turf {
namespace {

using monkey::Event;
using monkey::EventKind;

// A game with a confirmed name, as the monkey's rules see it, on an in-memory store.
struct NamedGame {
  // The three keys stand in for a finished first run, and they are in the store before any frame
  // runs so that the game starts as a played one. The 130 frames add up to about 2.2 seconds of
  // game time.
  NamedGame() : session(std::make_unique<PreferenceStore>(), 1), invariants(session) {
    PreferenceStore& store = session.store();
    store.SetInt("firsttime", 1);
    store.SetString("MyName", "Tony");
    store.SetInt("CurrentMoney", 700);
    // The rules keep their own record of confirmed names. Without this call "firsttime" would be
    // set with no name behind it, and the cases meant to pass would break firsttime-iff-name.
    invariants.NameConfirmed("Tony");
    // Into the gameplay scene, where the loading screen is.
    for (int i = 0; i < 130; ++i) session.engine().RunFrame(1.0 / 60.0);
  }
  // Declared before the rules because members are initialised in declaration order and the rules
  // are built on this session.
  GameSession session;
  monkey::Invariants invariants;
};

// Each case edits the store directly, past the game's own code, and checks at once with no frame
// in between, so the rules see exactly the edited state.
TEST(MonkeyRulesTest, EachBrokenRuleIsCaughtAndHealthyStatesPass) {
  struct Case {
    const char* label;
    std::function<void(PreferenceStore&)> change;
    const char* rule;  // nullptr: every rule holds
  };
  const Case cases[] = {
      {"a new game with a name", [](PreferenceStore&) {}, nullptr},
      {"a balance of 0", [](PreferenceStore& s) { s.SetInt("CurrentMoney", 0); }, nullptr},
      {"a balance of -1", [](PreferenceStore& s) { s.SetInt("CurrentMoney", -1); },
       "balance-not-negative"},
      {"levels at their defaults and at 6",
       [](PreferenceStore& s) {
         // The lowest allowed level differs by category: 3 for a product, 2 for delivery, 1 for
         // security. The top is 6 for all, so these four entries sit right on the limits, and the
         // cases below go one step past them.
         s.SetInt("NAmerica1Seeds", 3);
         s.SetInt("SAmerica2Vans", 2);
         s.SetInt("Europe1Cars", 1);
         s.SetInt("Europe2Plant", 6);
       },
       nullptr},
      {"a product level below 3", [](PreferenceStore& s) { s.SetInt("NAmerica1Seeds", 2); },
       "level-range"},
      {"a delivery level below 2", [](PreferenceStore& s) { s.SetInt("SAmerica1Cooks", 1); },
       "level-range"},
      {"a security level of 0", [](PreferenceStore& s) { s.SetInt("Europe2Gangsta", 0); },
       "level-range"},
      {"a level of 7", [](PreferenceStore& s) { s.SetInt("NAmerica2Arms", 7); }, "level-range"},
      {"a level stored as text", [](PreferenceStore& s) { s.SetString("Europe1Water", "6"); },
       "level-range"},
      {"a counter with its markers and conquest",
       [](PreferenceStore& s) {
         // A count of 3 needs all three markers of the same territory. The markers of a first
         // territory carry no digit (SPDone), those of a second one do (SP2Done).
         s.SetInt("SA1progressamount", 3);
         for (const char* m : {"SPDone", "SDDone", "SSDone"}) s.SetString(m, "Done");
         s.SetString("SA1Conquered", "done");
       },
       nullptr},
      {"a counter of 4", [](PreferenceStore& s) { s.SetInt("E1progressamount", 4); },
       "progress-range"},
      {"a counter of -1", [](PreferenceStore& s) { s.SetInt("N2progressamount", -1); },
       "progress-range"},
      {"a counter without markers", [](PreferenceStore& s) { s.SetInt("E2progressamount", 1); },
       "progress-matches-markers"},
      {"a marker without its count", [](PreferenceStore& s) { s.SetString("NS2Done", "Done"); },
       "progress-matches-markers"},
      {"a marker of another territory",
       [](PreferenceStore& s) {
         // One count and one marker, so the totals agree, but NP2Done belongs to N2. The rule has
         // to match them territory by territory: N1 counts 1 with no marker, N2 has a marker with
         // no count.
         s.SetInt("N1progressamount", 1);
         s.SetString("NP2Done", "Done");
       },
       "progress-matches-markers"},
      {"a conquest at progress 2",
       [](PreferenceStore& s) {
         // The count of 2 agrees with its two markers, so progress-matches-markers holds and the
         // conquest is the only thing left to object to.
         s.SetInt("SA2progressamount", 2);
         s.SetString("SP2Done", "Done");
         s.SetString("SD2Done", "Done");
         s.SetString("SA2Conquered", "done");
       },
       "conquest-needs-progress"},
      {"a name replaced behind the game's back",
       [](PreferenceStore& s) { s.SetString("MyName", "Al"); }, "name-as-typed"},
  };
  // A new game for each case, destroyed before the next one starts, so no change carries over into
  // a later case.
  for (const Case& c : cases) {
    NamedGame game;
    c.change(game.session.store());
    const auto broken = game.invariants.Check();
    if (c.rule == nullptr) {
      EXPECT_FALSE(broken) << c.label << ": " << (broken ? broken->detail : "");
    } else {
      // Fatal, because the next line reads through the result. It ends the whole test, so the
      // cases after it do not run.
      ASSERT_TRUE(broken) << c.label;
      EXPECT_EQ(broken->rule, c.rule) << c.label << ": " << broken->detail;
    }
  }
}

// Covers both directions of the rule: the flag without an accepted name, then an accepted name
// without the flag.
TEST(MonkeyRulesTest, FirstTimeMustMatchTheConfirmedNames) {
  GameSession session(std::make_unique<PreferenceStore>(), 1);
  monkey::Invariants invariants(session);
  EXPECT_FALSE(invariants.Check());
  invariants.NameConfirmed("Al");  // two units: not a name
  EXPECT_FALSE(invariants.Check());
  // "Al" was turned down as a name, so the flag now stands with no name behind it.
  session.store().SetInt("firsttime", 1);
  ASSERT_TRUE(invariants.Check());
  EXPECT_EQ(invariants.Check()->rule, "firsttime-iff-name");

  GameSession fresh(std::make_unique<PreferenceStore>(), 1);
  monkey::Invariants watching(fresh);
  // Each emoji is one code point but two UTF-16 units, so this name counts 4 and is accepted.
  // Counted in code points it would be 2, the same as "Al", and the missing flag would go
  // unnoticed.
  watching.NameConfirmed("\xF0\x9F\x98\x80\xF0\x9F\x98\x80");  // two emoji: four units
  ASSERT_TRUE(watching.Check());
  EXPECT_EQ(watching.Check()->rule, "firsttime-iff-name");
}

TEST(MonkeyRulesTest, ScreennumOutsideThePanelListIsCaught) {
  NamedGame game;
  ASSERT_NE(Loading::instance, nullptr);
  // The list's size is the first index past its end, and -1 below is the last one before its
  // start. No frame runs after either change, so only the rules look at the bad index.
  Loading::instance->screennum = static_cast<std::int32_t>(Loading::instance->allpanels.size());
  ASSERT_TRUE(game.invariants.Check());
  EXPECT_EQ(game.invariants.Check()->rule, "screennum-in-list");
  Loading::instance->screennum = -1;
  ASSERT_TRUE(game.invariants.Check());
  EXPECT_EQ(game.invariants.Check()->rule, "screennum-in-list");
}

// Runs frames as the monkey does, with the per-frame rules; the first one broken.
std::optional<monkey::Violation> PlayFrames(NamedGame& game, int frames) {
  // BeforeFrame and AfterFrame must bracket each single frame. Stopping at the first violation
  // leaves the game in the frame that caused it, for the caller to inspect.
  for (int i = 0; i < frames; ++i) {
    game.invariants.BeforeFrame();
    game.session.engine().RunFrame(1.0 / 60.0);
    if (auto broken = game.invariants.AfterFrame()) return broken;
  }
  return std::nullopt;
}

// Throws on a wrong path, so the test fails with the path in its message instead of going through
// a null pointer.
GameObject& Find(NamedGame& game, const std::string& path) {
  GameObject* o = game.session.engine().FindObject(path);
  if (o == nullptr) throw std::runtime_error("no object " + path);
  return *o;
}

TEST(MonkeyRulesTest, TheTerritoryPanelMustShowExactlyThePageChosen) {
  NamedGame game;
  // Both numbers count from 0: selection 1 is South America, and "Continent" 1 is its second
  // territory.
  game.session.store().SetInt("MySelection", 1);
  game.session.store().SetInt("Continent", 1);
  Loading::instance->allpanels[kTerritoryScreen]->SetShown(true);
  EXPECT_FALSE(PlayFrames(game, 1)) << "South America 2 alone is the chosen page";

  // The right page stays up and a second one joins it, so the detail has to list both.
  Find(game, "Gameplay/Panels/Territory/SouthAmerica1").SetShown(true);
  auto broken = PlayFrames(game, 1);
  ASSERT_TRUE(broken);
  EXPECT_EQ(broken->rule, "territory-page-is-the-chosen-one");
  EXPECT_NE(broken->detail.find("SouthAmerica1, SouthAmerica2"), std::string::npos)
      << broken->detail;

  // SouthAmerica2 stays shown while "Continent" 0 now names SouthAmerica1. Counting the shown
  // pages would find nothing wrong here, so the rule must compare which page it is.
  Find(game, "Gameplay/Panels/Territory/SouthAmerica1").SetShown(false);
  game.session.store().SetInt("Continent", 0);
  broken = PlayFrames(game, 1);
  ASSERT_TRUE(broken) << "one page, but not the one \"Continent\" names";
  EXPECT_EQ(broken->rule, "territory-page-is-the-chosen-one");
}

TEST(MonkeyRulesTest, AClickBattleMustOpenWithItsFullTimeOrOneTickLess) {
  // One tick is 0.02 s: 10 and 9.98 pass, 9.96 is already two ticks short, and 5.3 is a battle
  // resumed midway.
  for (const float timeleft : {10.0f, 10.0f - 0.02f, 5.3f, 10.0f - 0.04f}) {
    SCOPED_TRACE(timeleft);
    NamedGame game;
    GameObject& battle = *Loading::instance->allpanels[kBattleScreen];
    battle.Get<ClickScript>()->timeleft = timeleft;
    // The panel is opened between the two calls with no engine frame, so the clock cannot run and
    // AfterFrame judges exactly the time set above.
    game.invariants.BeforeFrame();
    battle.SetShown(true);
    const auto broken = game.invariants.AfterFrame();
    // The limit is written with the same float expression as the list entry, so the 9.98 case
    // compares equal and counts as allowed.
    if (timeleft >= 10.0f - 0.02f) {
      EXPECT_FALSE(broken) << broken->detail;
    } else {
      ASSERT_TRUE(broken);
      EXPECT_EQ(broken->rule, "battle-opens-with-full-time");
    }
  }
}

TEST(MonkeyRulesTest, NothingShownBeforeARoutingMayLieOverThePanelItBringsUp) {
  // The run without the overlay is the control: it shows that the routing itself breaks no rule.
  for (const bool leftOver : {false, true}) {
    SCOPED_TRACE(leftOver);
    NamedGame game;
    // The first loading run is under way; it routes to the home panel.
    if (leftOver) Find(game, "Gameplay/Overlays/BattleLost").SetShown(true);
    // Six seconds of frames, enough for the routing to happen. With the overlay up, the run stops
    // early at the violation, and the home panel must be active by then too.
    const auto broken = PlayFrames(game, 6 * 60);
    ASSERT_TRUE(Loading::instance->allpanels[kHomeScreen]->active());
    if (!leftOver) {
      EXPECT_FALSE(broken) << broken->detail;
    } else {
      ASSERT_TRUE(broken);
      EXPECT_EQ(broken->rule, "nothing-over-the-routed-panel");
      EXPECT_EQ(broken->detail,
                "Gameplay/Overlays/BattleLost lies over Gameplay/Panels/World just after a "
                "routing");
    }
  }
}

// The monkey presses as a finger does: a button under the loading screen is out of reach.
TEST(MonkeyTest, APressIsATouchAndCannotReachACoveredButton) {
  NamedGame game;
  monkey::Player player(game.session, 1, &game.invariants);
  player.Apply({EventKind::Wait, "", 6 * 60, 0, 0, ""});
  ASSERT_TRUE(Loading::instance->allpanels[kHomeScreen]->active());
  // The fields are kind, target, count, x, y and text.
  const Event open{EventKind::Press, "Gameplay/Panels/World/Europe/openBtn", 1, 0, 0, ""};
  Loading::instance->gameObject().SetShown(true);  // a loading run over the home panel
  player.Apply(open);
  EXPECT_FALSE(game.session.store().Contains("MySelection"));
  EXPECT_EQ(player.figures().pressesDelivered, 0u);
  EXPECT_EQ(player.figures().pressesIgnored, 1u);

  // The wait lets the loading run finish and uncover the panel. The very same event then lands and
  // stores Europe's selection, 2, so the cover alone had stopped it before.
  player.Apply({EventKind::Wait, "", 6 * 60, 0, 0, ""});
  player.Apply(open);
  EXPECT_EQ(game.session.store().GetInt("MySelection"), 2);
  EXPECT_EQ(player.figures().pressesDelivered, 1u);
}

TEST(MonkeyTest, ASeedPlaysTheSameRunEveryTimeAndItsEventsReplayIt) {
  const monkey::RunSetup setup;
  const std::vector<Event> first = monkey::Record(setup, 42, 3000);
  const std::vector<Event> second = monkey::Record(setup, 42, 3000);
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    ASSERT_EQ(monkey::FormatEvent(first[i]), monkey::FormatEvent(second[i])) << "event " << i;
  }
  // Only event 100 is compared. Both seeds are fixed, so the outcome does not vary from run to
  // run.
  EXPECT_NE(monkey::FormatEvent(monkey::Record(setup, 43, 3000)[100]),
            monkey::FormatEvent(first[100]))
      << "another seed should play another run";

  // The recorded events, played back, leave the store the run left.
  auto storeAfter = [&](const std::vector<Event>& events, std::uint64_t seed) {
    // The game seed must be the one used for recording, or the same events would meet a different
    // game. The player's seed is passed as 0 below, since a replay takes its events from the list
    // and never asks the player for the next one.
    GameSession session(monkey::MakeMemoryStore({}), setup.gameSeed);
    monkey::Player player(session, seed, nullptr);
    for (const Event& e : events) player.Apply(e);
    return session.store().Entries();
  };
  // Declared outside the block so the entries outlive the live game, which must be gone before
  // storeAfter creates its own.
  std::vector<std::pair<std::string, StoredValue>> played;
  {
    // One game at a time: the game's singletons belong to the first one alive.
    GameSession live(monkey::MakeMemoryStore({}), setup.gameSeed);
    monkey::Player generator(live, 42, nullptr);
    for (std::size_t i = 0; i < first.size(); ++i) generator.Apply(generator.Next());
    played = live.store().Entries();
  }
  // Guards the comparison below, which two nearly empty stores would pass without proving much.
  EXPECT_GT(played.size(), 10u) << "three thousand events should reach the upgrade panels";
  EXPECT_EQ(storeAfter(first, 0), played);
}

TEST(MonkeyTest, EventLinesReadBackAsTheSameEvents) {
  std::vector<Event> events(8);
  events[0] = {EventKind::Press, "Gameplay/TopBar/earnBtn", 1, 0, 0, ""};
  // A space and a backslash in a path are what a line format can confuse with its own separators
  // and escapes.
  events[1] = {EventKind::Press, "Gameplay/Panels/a b\\c", 37, 0, 0, ""};
  events[2] = {EventKind::Tap, "", 1, -12.5f, 1279.75f, ""};
  // The length is given because a NUL inside the text would otherwise end it. The literal
  // characters \x41 must come back as those four and not as the letter A.
  events[3] = {EventKind::Type,
               "Gameplay/AskForName/Dialog/nametxt",
               1,
               0,
               0,
               std::string("T o\xff\n\r\0\\x41\xF0\x9F\x98\x80", 14)};
  events[4] = {EventKind::Erase, "Gameplay/x", 1, 0, 0, ""};
  events[5] = {EventKind::Clear, "Gameplay/y", 1, 0, 0, ""};
  events[6] = {EventKind::Wait, "", 900, 0, 0, ""};
  events[7] = {EventKind::Restart, "", 1, 0, 0, ""};
  for (const Event& e : events) {
    const std::string line = monkey::FormatEvent(e);
    // A line break in the typed text has to be escaped, or one event would spread over two lines.
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    std::string error;
    const auto back = monkey::ParseEvent(line, error);
    ASSERT_TRUE(back) << line << ": " << error;
    EXPECT_EQ(back->kind, e.kind) << line;
    EXPECT_EQ(back->target, e.target) << line;
    EXPECT_EQ(back->text, e.text) << line;
    EXPECT_EQ(back->x, e.x) << line;
    EXPECT_EQ(back->y, e.y) << line;
    // Only these two kinds have a count other than 1 in the list, 37 and 900.
    if (e.kind == EventKind::Wait || e.kind == EventKind::Press) {
      EXPECT_EQ(back->count, e.count) << line;
    }
  }
  std::string error;
  // Among these are a missing target, a tap with one coordinate, a word after restart, an unknown
  // verb and a \x with a single digit. Each must be refused, not read as some nearby event.
  for (const char* bad :
       {"press", "tap 1", "type", "frames x", "restart now", "jump 3", "press a\\x4"}) {
    EXPECT_FALSE(monkey::ParseEvent(bad, error)) << bad;
  }
}

}  // namespace
}  // namespace turf
