// Faults a player meets by touch, played by touch through the runner: every touch is aimed
// with `tapon` and goes to whatever is on top where it lands, as a finger's would.
//
// In order: the TouchGame fixture (a session, the runner, and the ways through the screens by
// touch); then each fault: territory pages, battles left halfway, progress after a restart, the
// back key, the starting grant, preparations after a retreat, a new battle's first frame, the
// briefing card.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/DrawnFrame.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/PreferenceStore.h"
#include "scenes/GameSession.h"
#include "tools/script/ScriptRunner.h"

namespace turf {
namespace {

using nlohmann::json;

constexpr std::string_view kWorld = "Gameplay/Panels/World/";
constexpr std::string_view kContinents = "Gameplay/Panels/Continent/";
constexpr std::string_view kTerritories = "Gameplay/Panels/Territory/";
constexpr std::string_view kBack = "Gameplay/TopBar/backBtn";
constexpr std::string_view kBattle = "Gameplay/Panels/Battle";
constexpr std::string_view kBriefing = "Gameplay/Overlays/Briefing";
constexpr std::string_view kVictory = "Gameplay/Panels/Victory";
constexpr std::string_view kPreparation = "Gameplay/Overlays/Preparation";
constexpr std::string_view kEarn = "Gameplay/TopBar/earnBtn";
constexpr std::string_view kGrantLine = "Gameplay/WelcomeMessages/welcomepanel/Line2";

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
    NameTony();
    TouchReaches("Gameplay/WelcomeMessages/welcomepanel/continueBtn");
    Wait(4.8);
  }
  // On the name entry: the name typed and confirmed, and the welcome's two seconds.
  void NameTony() {
    TouchReaches("Gameplay/AskForName/Dialog/nametxt");
    Run("type nametxt Tony");
    TouchReaches("Gameplay/AskForName/Dialog/confirmBtn");
    Wait(2.1);
  }
  std::string Text(std::string_view path) {
    const GameObject* o = session->engine().FindObject(path);
    const Label* label = o != nullptr ? o->Get<Label>() : nullptr;
    return label != nullptr ? label->text() : "(no label " + std::string(path) + ")";
  }
  // How +1 is drawn now.
  ButtonState EarnLook() {
    DrawnFrame frame;
    DescribeFrame(session->engine(), Pointer{}, frame);
    for (const DrawnItem& item : frame.items) {
      if (item.kind() == ElementKind::Button && item.element->gameObject().Path() == kEarn) {
        return item.as<ElementKind::Button>().state;
      }
    }
    ADD_FAILURE() << "+1 is not drawn";
    return ButtonState::Normal;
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
  // The back key (Escape, Android's back, the browser's back): what it did.
  std::string BackKey() {
    const std::vector<json> a = Run("back");
    if (a.size() != 1 || !a[0].contains("back")) {
      ADD_FAILURE() << "back: " << (a.empty() ? "" : a[0].dump());
      return "";
    }
    return a[0]["back"].get<std::string>();
  }
  // Runs frame by frame until `path` is active, at most `seconds`: the frame that shows it.
  void UntilActive(std::string_view path, double seconds = 6) {
    for (int frame = 0; frame < seconds * 60 && !Active(path); ++frame) Run("frames 1");
    ASSERT_TRUE(Active(path)) << path;
  }
  bool Active(std::string_view path) {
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

  // Taps HIT every tenth frame, which keeps the drain away, until the battle is over.
  void HitUntilTheBattleEnds() {
    for (int frame = 0; frame < 900 && Active(kBattle); frame += 10) {
      TouchReaches(std::string(kBattle) + "/fightBtn");
      Run("frames 9");
    }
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
  ASSERT_TRUE(Active("Gameplay/Panels/Battle"));
  EXPECT_GE(Field("ClickScript.timeleft").get<float>(), 10.0f - 0.02f - 1e-4f);
  // Where back was drawn before the battle, a touch now meets the top bar itself.
  EXPECT_EQ(Run("tap 76 55").at(0)["tapped"], "Gameplay/TopBar");
  Wait(10.5);  // no taps: the meter falls from 52 and the battle is lost at the end
  ASSERT_TRUE(Active("Gameplay/Overlays/BattleLost"));
  EXPECT_FALSE(Active("Gameplay/Panels/Battle"));
  Back();
  // Home, with nothing left over it: the world map takes the touches.
  EXPECT_FALSE(Active("Gameplay/Overlays/BattleLost"));
  EXPECT_TRUE(Active("Gameplay/Panels/World"));
  Enter("NorthAmerica", 1);
  FightFromPage(page);
  ASSERT_TRUE(Active("Gameplay/Panels/Battle"));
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
  ASSERT_TRUE(Active("Gameplay/Panels/Battle"));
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
  ASSERT_TRUE(Active("Gameplay/Panels/World"));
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

// The back key never leaves the game but from the home screen: on the briefing it does what
// "Not now" does; during the preparation and the battle, where the game's own back is hidden,
// it does nothing; nor over a loading run or the name entry.
TEST_F(TouchGame, TheBackKeyLeavesTheGameOnlyFromTheHomeScreen) {
  Wait(2.1);
  Wait(4.8);
  ASSERT_TRUE(Active("Gameplay/AskForName"));
  EXPECT_EQ(BackKey(), "stayed") << "on the name entry";
  EXPECT_TRUE(Active("Gameplay/AskForName"));
  NameTony();
  EXPECT_EQ(BackKey(), "stayed") << "on the welcome";
  TouchReaches("Gameplay/WelcomeMessages/welcomepanel/continueBtn");
  Wait(4.8);
  ASSERT_TRUE(Active(Path(kWorld, "")));
  EXPECT_EQ(BackKey(), "may leave") << "on the home screen";

  // Over a loading run that leaves home, back is not offered and the key keeps the player in.
  TouchReaches(Path(kWorld, "NorthAmerica/openBtn"));
  EXPECT_EQ(BackKey(), "stayed") << "over the loading screen";
  Wait(4.8);
  const std::vector<json> pressed = Run("back");
  EXPECT_EQ(pressed.at(0)["back"], "pressed");
  EXPECT_EQ(pressed.at(0)["button"], kBack);
  Wait(4.8);
  EXPECT_TRUE(Active(Path(kWorld, "")));
  Enter("NorthAmerica", 1);
  const std::string page = Path(kTerritories, "NorthAmerica1");

  // The briefing: back is "Not now", back on the page with its back button offered again.
  TouchReaches(page + "/battleBtn");
  ASSERT_TRUE(Active(kBriefing));
  EXPECT_EQ(BackKey(), "pressed");
  EXPECT_FALSE(Active(kBriefing));
  EXPECT_TRUE(Active(page));
  EXPECT_TRUE(Active(kBack));
  EXPECT_FALSE(Active("Gameplay/Loading")) << "Not now stays on the page";

  // The preparation: the key does nothing, and the countdown runs on.
  TouchReaches(page + "/battleBtn");
  TouchReaches(std::string(kBriefing) + "/Card/startBtn");
  ASSERT_TRUE(Active(kPreparation));
  Wait(1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(BackKey(), "stayed") << "in the preparation";
  EXPECT_TRUE(Active(kPreparation));
  EXPECT_FALSE(Active("Gameplay/Loading"));
  EXPECT_LT(Field("PreparationPanel.timeleft").get<float>(), 9.0f);

  // The battle: nothing either, to its end.
  Wait(9.5);
  Wait(4.8);
  ASSERT_TRUE(Active(kBattle));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(BackKey(), "stayed") << "in the battle";
  EXPECT_TRUE(Active(kBattle));
  EXPECT_FALSE(Active("Gameplay/Loading"));
}

// Before a boss is named, +1 is not offered: taps on it during the first loading run earn
// nothing, so the name's starting grant is not lost, and it looks closed until then.
TEST_F(TouchGame, PlusOneBeforeTheNameIsClosedAndTheStartingGrantArrivesWhole) {
  Wait(2.1);
  for (int i = 0; i < 3; ++i) TouchReaches(std::string(kEarn));
  EXPECT_FALSE(store().Contains("CurrentMoney"));
  EXPECT_EQ(EarnLook(), ButtonState::Disabled) << "+1 looks live before a name";
  Wait(4.8);
  NameTony();
  EXPECT_EQ(store().GetInt("CurrentMoney"), 700);
  EXPECT_EQ(Text(kGrantLine), "Here is 700 to get you started.");
  TouchReaches("Gameplay/WelcomeMessages/welcomepanel/continueBtn");
  Wait(4.8);
  EXPECT_EQ(EarnLook(), ButtonState::Normal);
  TouchReaches(std::string(kEarn));
  EXPECT_EQ(store().GetInt("CurrentMoney"), 701) << "+1 is offered once the boss is named";
}

// A save that took +1 taps before its name (an earlier version offered them) keeps its balance,
// and its welcome does not promise a grant it did not get.
TEST_F(TouchGame, ASaveWithABalanceBeforeItsNameKeepsItAndIsNotPromisedTheGrant) {
  store().SetInt("CurrentMoney", 3);
  Wait(2.1);
  Wait(4.8);
  NameTony();
  EXPECT_EQ(store().GetInt("CurrentMoney"), 3);
  const std::string said = Text(kGrantLine);
  EXPECT_FALSE(said.empty());
  EXPECT_EQ(said.find("700"), std::string::npos) << said;
}

// A retreat leaves nothing of its preparation behind: the next one opens with the full ten
// seconds the briefing promises, however little was left at the retreat.
TEST_F(TouchGame, APreparationAfterARetreatOpensWithItsFullCountdown) {
  FirstRun();
  Enter("NorthAmerica", 1);
  const std::string page = Path(kTerritories, "NorthAmerica1");
  TouchReaches(page + "/battleBtn");
  TouchReaches(std::string(kBriefing) + "/Card/startBtn");
  Wait(7);
  TouchReaches(std::string(kPreparation) + "/Retreat");
  ASSERT_FALSE(Active(kPreparation));
  TouchReaches(page + "/battleBtn");
  TouchReaches(std::string(kBriefing) + "/Card/startBtn");
  ASSERT_TRUE(Active(kPreparation));
  EXPECT_EQ(Field("PreparationPanel.timetxt")["text"], "10s");
  EXPECT_GE(Field("PreparationPanel.timeleft").get<float>(), 10.0f - 1.0f / 60 - 1e-4f);
}

// The frame that first shows a click battle shows that battle: its strength as the meter, its
// full time, not the percentage and seconds the last battle ended on.
TEST_F(TouchGame, ANewBattlesFirstFrameShowsItsOwnStart) {
  FirstRun();
  Enter("NorthAmerica", 1);
  const std::string page = Path(kTerritories, "NorthAmerica1");
  FightFromPage(page);
  ASSERT_TRUE(Active(kBattle));
  HitUntilTheBattleEnds();
  ASSERT_TRUE(Active("Gameplay/Loading")) << "the first battle was not won";
  const std::string ended = Field("ClickScript.fillpercent")["text"];
  ASSERT_NE(ended, "52%");
  Wait(4.8);
  TouchReaches(std::string(kVictory) + "/homeBtn");
  Wait(4.8);
  ASSERT_TRUE(Active(page));
  TouchReaches(page + "/battleBtn");
  TouchReaches(std::string(kBriefing) + "/Card/startBtn");
  const std::string view = std::string(kPreparation) + "/Env0/";
  for (const char* kind : {"Arms", "Arms", "Gangsta", "Gangsta", "Gangsta", "Cars"}) {
    TouchReaches(view + kind + "/Buy");
  }
  UntilActive(kBattle);
  EXPECT_EQ(Field("ClickScript.fillpercent")["text"], "52%")
      << "the last battle ended on " << ended;
  EXPECT_EQ(Field("ClickScript.timelefttxt")["text"], "10s");
  EXPECT_FLOAT_EQ(Field("ClickScript.battlepoints")["fill"].get<float>(), 0.52f);
  EXPECT_FLOAT_EQ(Field("ClickScript.clickMeter")["fill"].get<float>(), 0.52f);
}

// The briefing's card hides the page beneath it: every part of the page under the card is
// covered by something solid drawn after it, so no price or level shows through.
TEST_F(TouchGame, TheBriefingCardHidesThePageBeneathIt) {
  FirstRun();
  Enter("NorthAmerica", 1);
  TouchReaches(Path(kTerritories, "NorthAmerica1/battleBtn"));
  DrawnFrame frame;
  DescribeFrame(session->engine(), Pointer{}, frame);
  const Rect card = session->engine().FindObject(std::string(kBriefing) + "/Card")->AbsoluteRect();
  auto overlap = [](const Rect& a, const Rect& b) {
    const float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    return Rect{x, y, std::min(a.x + a.w, b.x + b.w) - x, std::min(a.y + a.h, b.y + b.h) - y};
  };
  int beneath = 0;
  for (std::size_t i = 0; i < frame.items.size(); ++i) {
    const std::string path = frame.items[i].element->gameObject().Path();
    const Rect under = overlap(frame.items[i].rect, card);
    if (path.rfind(kTerritories, 0) != 0 || under.w <= 0 || under.h <= 0) continue;
    ++beneath;
    bool covered = false;
    for (std::size_t j = i + 1; j < frame.items.size() && !covered; ++j) {
      const DrawnItem& above = frame.items[j];
      if (above.kind() != ElementKind::Panel) continue;
      const Rect& r = above.rect;
      covered = above.as<ElementKind::Panel>().color.a == 255 && r.x <= under.x && r.y <= under.y &&
                r.x + r.w >= under.x + under.w && r.y + r.h >= under.y + under.h;
    }
    EXPECT_TRUE(covered) << path << " shows through the briefing's card";
  }
  EXPECT_GT(beneath, 0) << "nothing of the page lies under the card";
}

}  // namespace
}  // namespace turf
