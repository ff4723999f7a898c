// The whole game through the runner, in process: tests/scripts/full_playthrough.txt from an
// empty store to six conquests, a lost and a won battle, and the save read back after a
// restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "flow/Loading.h"
#include "platform/PreferenceStore.h"
#include "scenes/GameSession.h"
#include "tools/script/ScriptRunner.h"

namespace turf {
namespace {

using nlohmann::json;

// The trailing space belongs to the prefix, so what follows it starts with the number: "# earn
// 700" leaves "700".
constexpr std::string_view kEarnLine = "# earn ";

// The script is played once for the whole suite and its answers are kept in order; the tests only
// read them, so they can run in any order. They find answers by key and then by position, so
// adding a query to the script can shift the indices and counts expected below.
class PlaythroughTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    GameSession session(std::make_unique<PreferenceStore>(), 1);
    std::ostringstream out;
    ScriptRunner runner(session, out);
    std::ifstream script(std::filesystem::path(TURF_SCRIPTS_DIR) / "full_playthrough.txt");
    // A fatal failure returns from here at once, before any line is run or any reply collected.
    ASSERT_TRUE(script) << "the script is missing";
    int number = 0;
    errors_ = 0;
    for (std::string line; std::getline(script, line);) {
      ++number;
      // Searching backwards from position 0 can only match at the start of the line, so this is a
      // "starts with" test. Such lines are expanded here and never reach the runner as they stand.
      if (line.rfind(kEarnLine, 0) == 0) {
        // The top bar's +1, as often as the line says.
        const int times = std::stoi(line.substr(kEarnLine.size()));
        for (int i = 0; i < times; ++i) {
          // All repeats carry the number of the one script line they come from, and each failed
          // repeat counts as its own error.
          if (!runner.RunLine("call GameManager.EarnMoney", number)) ++errors_;
        }
        continue;
      }
      if (!runner.RunLine(line, number)) ++errors_;
    }
    replies_.clear();
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
      // Each output line must be a complete JSON value; parse throws on anything else.
      json reply = json::parse(line);
      // Answers to calls and presses are dropped, so the tests index only the replies to the other
      // commands.
      if (!reply.contains("called") && !reply.contains("pressed")) replies_.push_back(reply);
    }
  }

  // The answers that carry `key`, in script order.
  static std::vector<json> With(std::string_view key) {
    // The replies are copied, so a test may erase keys from its result without disturbing the
    // shared list.
    std::vector<json> found;
    for (const json& reply : replies_) {
      if (reply.contains(key)) found.push_back(reply);
    }
    return found;
  }
  // Gives the index of the first active panel, or -1 if none is active. The index is compared with
  // the screen constants, so the panel list must keep their order.
  static int ShownPanel(const json& reply) {
    const json& panels = reply.at("Loading.allpanels");
    for (std::size_t i = 0; i < panels.size(); ++i) {
      if (panels[i].at("active").get<bool>()) return static_cast<int>(i);
    }
    return -1;
  }
  static std::vector<bool> ActiveEntries(const json& list) {
    std::vector<bool> active;
    for (const json& entry : list) active.push_back(entry.at("active").get<bool>());
    return active;
  }

  static inline std::vector<json> replies_;
  static inline int errors_ = 0;
};

// Every key a finished game holds, as the save format names them. South America 1's security
// marker is the one key the format leaves to the game; it is checked by its value.
json ExpectedSave() {
  // Builds 89 keys: 6 single ones, 54 upgrade levels, 12 for progress and conquest, and 17
  // markers. Each value is wrapped in an object naming its stored type, as the store replies are.
  json save = json::object();
  save["firsttime"] = {{"int", 1}};
  save["MyName"] = {{"string", "Tony"}};
  // 700 + 7500 earned - 8010 for the upgrades - 175 for one full preparation.
  save["CurrentMoney"] = {{"int", 15}};
  save["MySelection"] = {{"int", 0}};
  save["Continent"] = {{"int", 1}};
  save["FirstVictory"] = {{"int", 1}};
  // Three regions, two digits and nine stats give 54 keys such as "NAmerica1Seeds".
  for (const char* region : {"NAmerica", "SAmerica", "Europe"}) {
    for (const char* digit : {"1", "2"}) {
      for (const char* stat :
           {"Seeds", "Water", "Plant", "Package", "Cooks", "Vans", "Arms", "Gangsta", "Cars"}) {
        save[std::string(region) + digit + stat] = {{"int", 6}};
      }
    }
  }
  // These keys use the short territory codes instead, as in "SA1progressamount".
  for (const char* territory : {"N1", "N2", "SA1", "SA2", "E1", "E2"}) {
    save[std::string(territory) + "progressamount"] = {{"int", 3}};
    save[std::string(territory) + "Conquered"] = {{"string", "done"}};
  }
  // Three markers for each of six territories would make 18; the one not listed is what the save
  // test expects to have left over at the end.
  for (const char* marker :
       {"NPDone", "NDDone", "NSDone", "SPDone", "SDDone", "EPDone", "EDDone", "ESDone", "NP2Done",
        "ND2Done", "NS2Done", "SP2Done", "SD2Done", "SS2Done", "EP2Done", "ED2Done", "ES2Done"}) {
    save[marker] = {{"string", "Done"}};
  }
  return save;
}

TEST_F(PlaythroughTest, TheScriptRunsWithoutAnError) {
  EXPECT_EQ(errors_, 0);
}

TEST_F(PlaythroughTest, AllSixTerritoriesAreConqueredAndRuledByTheBoss) {
  const auto money = With("TopBar.totalMoney");
  ASSERT_EQ(money.size(), 1u);
  // 8200 is the 700 and 7500 earned, read before anything is spent.
  EXPECT_EQ(money[0]["TopBar.totalMoney"]["text"], "8200");
  for (const char* stars : {"starvaluetxt", "SAstarvaluetxt", "Eustarvaluetxt"}) {
    const auto reply = With(std::string("WorldMap.") + stars);
    // The size is asserted first because the next line indexes the reply, and because a second
    // query of the same label would make it unclear which one is meant.
    ASSERT_EQ(reply.size(), 1u) << stars;
    EXPECT_EQ(reply[0]["WorldMap." + std::string(stars)]["text"], "6/6") << stars;
  }
  for (const char* tick :
       {"N1YesNo", "N2YesNo", "SA1YesNo", "SA2YesNo", "Europ1YesNo", "Europ2YesNo"}) {
    const auto reply = With(std::string("WorldMap.") + tick);
    ASSERT_EQ(reply.size(), 1u) << tick;
    EXPECT_EQ(reply[0]["WorldMap." + std::string(tick)]["picture"], "tick") << tick;
  }
  for (const char* ruler :
       {"N1rulename", "N2rulername", "S1rulename", "S2rulername", "E1rulename", "E2rulername"}) {
    const auto reply = With(std::string("ContinentMap.") + ruler);
    ASSERT_EQ(reply.size(), 1u) << ruler;
    EXPECT_EQ(reply[0]["ContinentMap." + std::string(ruler)]["text"], "Tony") << ruler;
  }
}

TEST_F(PlaythroughTest, OneBattleIsLostAndOneIsWon) {
  const auto states = With("frame");
  // The five states are, in script order, the end of the first preparation, the lost battle, two
  // moments of the second preparation and the won battle.
  ASSERT_EQ(states.size(), 5u);
  EXPECT_EQ(states[0]["screennum"], kBattleScreen) << "the countdown ran out";
  EXPECT_EQ(states[0]["preparationpoints"], 5);
  EXPECT_EQ(states[1]["screennum"], kHomeScreen) << "lost: the next routing goes home";
  EXPECT_EQ(states[2]["preparationpoints"], 43);
  EXPECT_EQ(states[2]["screennum"], kTerritoryScreen) << "43 is not enough to end the preparation";
  EXPECT_EQ(states[3]["preparationpoints"], 52);
  EXPECT_EQ(states[3]["screennum"], kBattleScreen) << "the car ended it in the same frame";
  EXPECT_EQ(states[4]["screennum"], kVictoryScreen) << "won";

  const auto prep = With("PreparationPanel.envPanels");
  ASSERT_EQ(prep.size(), 1u);
  EXPECT_EQ(ActiveEntries(prep[0]["PreparationPanel.envPanels"]),
            (std::vector<bool>{false, false, true}));
  const auto lost = With("ClickScript.battlelostpanel");
  ASSERT_EQ(lost.size(), 1u);
  EXPECT_EQ(lost[0]["ClickScript.battlelostpanel"]["active"], true);

  const auto percent = With("ClickScript.fillpercent");
  ASSERT_EQ(percent.size(), 2u);
  EXPECT_EQ(percent[0]["ClickScript.fillpercent"]["text"], "52%");
  const std::string last = percent[1]["ClickScript.fillpercent"]["text"];
  // The taps decide the exact value, so only a lower bound is checked; stoi stops at the percent
  // sign. A label of 50% does not prove a win, since 49.9 is also shown that way, so the victory
  // itself is read from states[4] above.
  EXPECT_GE(std::stoi(last), 50) << last;
  // The backdrop chosen at the first battle (Europe) stays for the North America battle.
  const auto backdrop = With("BattlePanel.envPanels");
  ASSERT_EQ(backdrop.size(), 1u);
  EXPECT_EQ(ActiveEntries(backdrop[0]["BattlePanel.envPanels"]),
            (std::vector<bool>{false, false, true}));

  std::vector<int> shown;
  for (const json& reply : With("Loading.allpanels")) shown.push_back(ShownPanel(reply));
  EXPECT_EQ(shown, (std::vector<int>{kHomeScreen, kTerritoryScreen, kVictoryScreen,
                                     kTerritoryScreen, kHomeScreen}))
      << "home, the territory after the loss, victory, the territory, home after the restart";
}

TEST_F(PlaythroughTest, BattlesChangeOnlyTheMoneySpentTheChoicesAndTheFirstVictory) {
  const auto stores = With("CurrentMoney");
  ASSERT_EQ(stores.size(), 3u);
  // The first two replies stand before and after the battles, the third after the restart. These
  // are copies, so the erasing below stays local.
  json before = stores[0];
  json after = stores[1];
  // 8200 less 8010 for upgrades leaves 190; the full preparation takes 175 more and leaves 15.
  EXPECT_EQ(before["CurrentMoney"]["int"], 190);
  EXPECT_EQ(after["CurrentMoney"]["int"], 15);
  EXPECT_FALSE(before.contains("FirstVictory"));
  // The keys allowed to change are taken out of both sides, and the first victory out of the later
  // one; whatever remains must be identical, so a stray write to any other key fails the
  // comparison.
  for (const char* key : {"CurrentMoney", "MySelection", "Continent"}) {
    before.erase(key);
    after.erase(key);
  }
  after.erase("FirstVictory");
  EXPECT_EQ(after, before);
}

TEST_F(PlaythroughTest, TheSaveReadBackAfterTheRestartHoldsExactlyTheFinishedGame) {
  const auto stores = With("CurrentMoney");
  ASSERT_EQ(stores.size(), 3u);
  EXPECT_EQ(stores[2], stores[1]) << "nothing is lost or added by closing the game";
  json saved = stores[2];
  const json expected = ExpectedSave();
  for (const auto& [key, value] : expected.items()) {
    ASSERT_TRUE(saved.contains(key)) << key;
    EXPECT_EQ(saved[key], value) << key;
    // Each key that has been checked is removed, so what is left at the end is exactly what the
    // expected save does not name.
    saved.erase(key);
  }
  ASSERT_EQ(saved.size(), 1u) << "one key beyond the fixed ones: " << saved.dump();
  // The leftover key is checked by value only; its name appears just in the failure message.
  EXPECT_EQ(saved.begin().value(), (json{{"string", "Done"}}))
      << "South America 1's security marker, " << saved.begin().key();
}

}  // namespace
}  // namespace turf
