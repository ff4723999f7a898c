// Faults a player meets by touch, played by touch through the runner: every touch is aimed
// with `tapon` and goes to whatever is on top where it lands, as a finger's would.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PreferenceStore.h"
#include "scenes/GameSession.h"
#include "tools/script/ScriptRunner.h"

namespace turf {
namespace {

using nlohmann::json;

constexpr std::string_view kWorld = "Gameplay/Panels/Panel0World/";
constexpr std::string_view kContinents = "Gameplay/Panels/Panel1Continent/";
constexpr std::string_view kTerritories = "Gameplay/Panels/Panel2Territory/";
constexpr std::string_view kBack = "Gameplay/TopBar/backBtn";

std::string Path(std::string_view base, std::string_view rest) {
  return std::string(base) + std::string(rest);
}

class TouchGame : public ::testing::Test {
 protected:
  TouchGame() { Start(); }

  void Start() {
    runner.reset();
    session = std::make_unique<GameSession>(std::make_unique<PreferenceStore>(), 1);
    runner = std::make_unique<ScriptRunner>(*session, out);
  }

  // The answers of one runner line.
  std::vector<json> Run(const std::string& line) {
    out.str("");
    runner->RunLine(line, 1);
    std::vector<json> answers;
    std::istringstream written(out.str());
    for (std::string l; std::getline(written, l);) answers.push_back(json::parse(l));
    return answers;
  }
  // What a touch aimed at `selector` reached.
  std::string Touch(const std::string& selector) {
    const std::vector<json> a = Run("tapon " + selector);
    if (a.size() != 1 || !a[0].contains("tapped") || !a[0]["tapped"].is_string()) {
      ADD_FAILURE() << "tapon " << selector << ": " << (a.empty() ? "" : a[0].dump());
      return "";
    }
    return a[0]["tapped"].get<std::string>();
  }
  // A touch that must reach the control it was aimed at, as the player sees it there.
  void TouchReaches(const std::string& path) { EXPECT_EQ(Touch(path), path) << "tapon " << path; }
  void Wait(double seconds) { Run("wait " + std::to_string(seconds)); }

  void FirstRun() {
    Wait(2.1);
    Wait(4.8);
    TouchReaches("Gameplay/AskForName/Dialog/nametxt");
    Run("type nametxt Tony");
    TouchReaches("Gameplay/AskForName/Dialog/confirmBtn");
    Wait(2.1);
    TouchReaches("Gameplay/WelcomeMessages/welcomepanel/continueBtn");
    Wait(4.8);
  }
  // From the world map to a territory page, through its continent map.
  void Enter(std::string_view continent, int territory) {
    TouchReaches(Path(kWorld, std::string(continent) + "/openBtn"));
    Wait(4.8);
    TouchReaches(Path(kContinents, std::string(continent) + "Map/Territory" +
                                       std::to_string(territory) + "/enterBtn"));
    Wait(4.8);
  }
  void Back() {
    TouchReaches(std::string(kBack));
    Wait(4.8);
  }
  bool Active(const std::string& path) {
    const GameObject* o = session->engine().FindObject(path);
    return o != nullptr && o->active();
  }
  PreferenceStore& store() { return session->store(); }
  // The value of a field of the registered or first active instance of a component.
  json Field(const std::string& field) {
    const std::vector<json> a = Run("get " + field);
    return a.empty() ? json() : a.front()[field];
  }
  // Touches +1 in the top bar `times` times.
  void Earn(int times) {
    for (int i = 0; i < times; ++i) TouchReaches("Gameplay/TopBar/earnBtn");
  }
  // On a territory page: every stat to 6, tab by tab, by touching its Buy control.
  void BuyAllToTheTop(const std::string& page, const std::string& keyPrefix) {
    const char* tabs[3] = {"productbtn", "deliverybtn", "securitybtn"};
    const char* views[3] = {"producttab", "deliverytab", "securitytab"};
    const char* stats[3][3] = {
        {"Seeds", "Water", "Plant"}, {"Package", "Cooks", "Vans"}, {"Arms", "Gangsta", "Cars"}};
    for (int k = 0; k < 3; ++k) {
      if (k > 0) TouchReaches(page + "/" + tabs[k]);
      for (const char* stat : stats[k]) {
        for (int guard = 0; guard < 6 && store().GetInt(keyPrefix + stat) < 6; ++guard) {
          TouchReaches(page + "/" + views[k] + "/" + stat + "/buyBtn");
        }
        EXPECT_EQ(store().GetInt(keyPrefix + stat), 6) << keyPrefix << stat;
      }
    }
  }
  // From a territory page into the click battle: a full preparation (two arms, three gangsta
  // and a car, strength 52) ends it at once, and the loading screen opens the battle.
  void FightFromPage(const std::string& page) {
    TouchReaches(page + "/battleBtn");
    TouchReaches("Gameplay/Overlays/Briefing/Card/startBtn");
    const std::string view = "Gameplay/Overlays/Preparation/Env0/";
    for (const char* kind : {"Arms", "Arms", "Gangsta", "Gangsta", "Gangsta", "Cars"}) {
      TouchReaches(view + kind + "/Buy");
    }
    Wait(4.8);
  }

  std::unique_ptr<GameSession> session;
  std::ostringstream out;
  std::unique_ptr<ScriptRunner> runner;
};

// A second-territory page once shown must not stay over a first territory's page entered later,
// from the same continent or another one.
TEST_F(TouchGame, TheTerritoryPageOnScreenIsTheOneChosenAfterASecondTerritoryWasShown) {
  FirstRun();
  Enter("NorthAmerica", 2);
  Back();
  TouchReaches(Path(kContinents, "NorthAmericaMap/Territory1/enterBtn"));
  Wait(4.8);
  EXPECT_FALSE(Active(Path(kTerritories, "NorthAmerica2")));
  TouchReaches(Path(kTerritories, "NorthAmerica1/producttab/Seeds/buyBtn"));
  EXPECT_EQ(store().GetInt("NAmerica1Seeds"), 4);
  EXPECT_EQ(store().GetInt("NAmerica2Seeds"), 3);

  // And from another continent: home, Europe 1.
  Back();
  Back();
  Enter("Europe", 1);
  for (const char* page : {"NorthAmerica1", "NorthAmerica2", "Europe2"}) {
    EXPECT_FALSE(Active(Path(kTerritories, page))) << page;
  }
  TouchReaches(Path(kTerritories, "Europe1/producttab/Water/buyBtn"));
  EXPECT_EQ(store().GetInt("Europe1Water"), 4);
  EXPECT_EQ(store().GetInt("Europe2Water"), 3);
}

// Back is not offered while the battle runs: a battle left halfway would tick on behind the
// loading screen and hand its remaining time to the next one. On the battle-lost panel back is
// offered again, and takes the panel away as it routes home.
TEST_F(TouchGame, ABattleCannotBeLeftHalfwayAndTheNextOneGetsItsFullTime) {
  FirstRun();
  Enter("NorthAmerica", 1);
  const std::string page = Path(kTerritories, "NorthAmerica1");
  FightFromPage(page);
  ASSERT_TRUE(Active("Gameplay/Panels/Panel3Battle"));
  EXPECT_GE(Field("ClickScript.timeleft").get<float>(), 10.0f - 0.02f - 1e-4f);
  // Where back was drawn before the battle, a touch now meets the top bar itself.
  EXPECT_EQ(Run("tap 76 55").at(0)["tapped"], "Gameplay/TopBar");
  Wait(10.5);  // no taps: the meter falls from 52 and the battle is lost at the end
  ASSERT_TRUE(Active("Gameplay/Overlays/BattleLost"));
  EXPECT_FALSE(Active("Gameplay/Panels/Panel3Battle"));
  Back();
  // Home, with nothing left over it: the world map takes the touches.
  EXPECT_FALSE(Active("Gameplay/Overlays/BattleLost"));
  EXPECT_TRUE(Active("Gameplay/Panels/Panel0World"));
  Enter("NorthAmerica", 1);
  FightFromPage(page);
  ASSERT_TRUE(Active("Gameplay/Panels/Panel3Battle"));
  EXPECT_EQ(Field("ClickScript.timelefttxt")["text"], "10s");
  EXPECT_GE(Field("ClickScript.timeleft").get<float>(), 10.0f - 0.02f - 1e-4f);

  // Lost again and left by its own control: back on the territory the fight was for, with
  // nothing left over it, so its battle control takes the touch.
  Wait(10.5);
  ASSERT_TRUE(Active("Gameplay/Overlays/BattleLost"));
  TouchReaches("Gameplay/Overlays/BattleLost/Regroup");
  Wait(4.8);
  EXPECT_FALSE(Active("Gameplay/Overlays/BattleLost"));
  EXPECT_TRUE(Active(page));
  FightFromPage(page);
  ASSERT_TRUE(Active("Gameplay/Panels/Panel3Battle"));
  EXPECT_EQ(Field("ClickScript.timelefttxt")["text"], "10s");
}

// Progress the save holds shows on both maps from their first showing after a restart, and
// counts on from there; the showings write nothing the save already holds.
TEST_F(TouchGame, AfterARestartTheMapsShowTheProgressTheSaveHolds) {
  FirstRun();
  Earn(1140 - 700);
  Enter("NorthAmerica", 1);
  BuyAllToTheTop(Path(kTerritories, "NorthAmerica1"), "NAmerica1");
  Back();  // the continent map counts the three categories
  EXPECT_EQ(Field("ContinentMap.NoneProgesstxt")["text"], "3/3");
  Back();  // the world map marks the conquest
  EXPECT_EQ(Field("WorldMap.starvaluetxt")["text"], "3/6");
  const std::vector<json> before = Run("store");

  Run("restart");
  Wait(2.1);
  Wait(4.8);
  ASSERT_TRUE(Active("Gameplay/Panels/Panel0World"));
  EXPECT_EQ(Field("WorldMap.starvaluetxt")["text"], "3/6");
  EXPECT_FLOAT_EQ(Field("WorldMap.starimgfill")["fill"].get<float>(), 0.5f);
  EXPECT_EQ(Field("WorldMap.SAstarvaluetxt")["text"], "0/6");
  TouchReaches(Path(kWorld, "NorthAmerica/openBtn"));
  Wait(4.8);
  EXPECT_EQ(Field("ContinentMap.NoneProgesstxt")["text"], "3/3");
  EXPECT_FLOAT_EQ(Field("ContinentMap.NoneProgessimg")["fill"].get<float>(), 1.0f);
  EXPECT_EQ(Field("ContinentMap.Ntwoprogresstxt")["text"], "0/3");
  EXPECT_EQ(Field("ContinentMap.N1rulename")["text"], "Tony");
  EXPECT_EQ(Run("store"), before) << "the showings after the restart wrote to the save";

  // The other territory of the continent, conquered in this run, completes its stars.
  Earn(1530);
  TouchReaches(Path(kContinents, "NorthAmericaMap/Territory2/enterBtn"));
  Wait(4.8);
  BuyAllToTheTop(Path(kTerritories, "NorthAmerica2"), "NAmerica2");
  Back();
  EXPECT_EQ(Field("ContinentMap.Ntwoprogresstxt")["text"], "3/3");
  EXPECT_EQ(Field("ContinentMap.NoneProgesstxt")["text"], "3/3");
  Back();
  EXPECT_EQ(Field("WorldMap.starvaluetxt")["text"], "6/6");
  EXPECT_FLOAT_EQ(Field("WorldMap.starimgfill")["fill"].get<float>(), 1.0f);
}

}  // namespace
}  // namespace turf
