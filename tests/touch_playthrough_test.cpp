// tests/scripts/touch_playthrough.txt: a new boss plays by touch alone, from an empty store.
// Every touch must reach the control a person would see where it lands: for `tapon` the one it
// was aimed at, for `tap` the one its comment names. No line may press or call past the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PreferenceStore.h"
#include "scenes/GameSession.h"
#include "tools/script/ScriptRunner.h"
#include "tools/script/ScriptText.h"

namespace turf {
namespace {

using nlohmann::json;

// Touch, typing and time; `restart` closes and opens the game; `get` and `store` only look.
const std::set<std::string> kAllowed{"tapon", "tap", "type", "wait", "restart", "get", "store"};

struct TouchRun {
  std::vector<std::string> faults;  // lines that did not do what a person's touch would
  std::map<std::string, std::vector<json>> gets;
  std::vector<json> stores;
  int touches = 0;
};

TouchRun PlayByTouch() {
  GameSession session(std::make_unique<PreferenceStore>(), 1);
  std::ostringstream out;
  ScriptRunner runner(session, out);
  std::ifstream script(std::filesystem::path(TURF_SCRIPTS_DIR) / "touch_playthrough.txt");
  TouchRun run;
  std::string line;
  for (int number = 1; std::getline(script, line); ++number) {
    const std::string where = "line " + std::to_string(number) + " (" + line + "): ";
    std::string_view rest;
    const std::string command(script::FirstWord(script::Trim(line), rest));
    if (command.empty() || command.front() == '#') continue;
    if (kAllowed.count(command) == 0) {
      run.faults.push_back(where + "not a touch");
      continue;
    }
    out.str("");
    runner.RunLine(line, number);
    std::vector<json> answers;
    std::istringstream written(out.str());
    for (std::string a; std::getline(written, a);) answers.push_back(json::parse(a));
    for (const json& a : answers) {
      if (a.contains("error")) run.faults.push_back(where + a.dump());
    }
    if (answers.empty() || answers.front().contains("error")) continue;
    const json& answer = answers.front();
    if (command == "tapon") {
      ++run.touches;
      if (answer["tapped"] != answer["tapon"]) {
        run.faults.push_back(where + "reached " + answer["tapped"].dump());
      }
    } else if (command == "tap") {
      ++run.touches;
      const std::size_t says = line.find("# reaches ");
      const json expected =
          says == std::string::npos ? json() : json(script::Trim(line.substr(says + 10)));
      if (answer["tapped"] != expected) {
        run.faults.push_back(where + "reached " + answer["tapped"].dump());
      }
    } else if (command == "get") {
      for (auto& [key, value] : answer.items()) {
        if (key != "object") run.gets[key].push_back(value);
      }
    } else if (command == "store") {
      run.stores.push_back(answer);
    }
  }
  return run;
}

json Int(int value) {
  return json{{"int", value}};
}

TEST(TouchPlaythroughTest, EveryTouchReachesWhatAPersonSeesThereFromNameToRestart) {
  const TouchRun run = PlayByTouch();
  for (const std::string& fault : run.faults) ADD_FAILURE() << fault;
  EXPECT_GT(run.touches, 600);
  auto got = [&](const std::string& field, std::size_t i) {
    const auto& all = run.gets.at(field);
    return i < all.size() ? all[i] : json();
  };
  ASSERT_EQ(run.stores.size(), 3u);

  // Earned by touch: 700 and 520 taps on +1.
  EXPECT_EQ(got("TopBar.totalMoney", 0)["text"], "1220");
  // North America 1 entered after North America 2's page: no second-territory page is left.
  for (const json& page : got("TerritoryPanel.Secondcontinents", 0)) {
    EXPECT_FALSE(page["active"].get<bool>()) << page["path"];
  }
  // Every purchase on the keys of the page it was made on.
  const json& bought = run.stores[0];
  EXPECT_EQ(bought["NAmerica2Seeds"], Int(4));
  EXPECT_EQ(bought["NAmerica2Water"], Int(3));
  for (const char* stat :
       {"Seeds", "Water", "Plant", "Package", "Cooks", "Vans", "Arms", "Gangsta", "Cars"}) {
    EXPECT_EQ(bought[std::string("NAmerica1") + stat], Int(6)) << stat;
  }
  EXPECT_EQ(bought["CurrentMoney"], Int(60));

  // Conquered: three categories counted, the boss rules, the world map ticks it.
  EXPECT_EQ(got("ContinentMap.NoneProgesstxt", 0)["text"], "3/3");
  EXPECT_EQ(got("ContinentMap.N1rulename", 0)["text"], "Tony");
  EXPECT_EQ(got("WorldMap.starvaluetxt", 0)["text"], "3/6");
  EXPECT_EQ(got("WorldMap.N1YesNo", 0)["picture"], "tick");

  // Both battles open with their full time, the second one tick short after a countdown end.
  EXPECT_GT(got("ClickScript.timeleft", 0).get<float>(), 9.9f);
  EXPECT_GT(got("ClickScript.timeleft", 1).get<float>(), 9.9f);
  EXPECT_EQ(got("ClickScript.timelefttxt", 0)["text"], "10s");
  const json& fought = run.stores[1];
  EXPECT_EQ(fought["FirstVictory"], Int(1));
  EXPECT_EQ(fought["N1Conquered"], (json{{"string", "done"}}));
  EXPECT_EQ(fought["CurrentMoney"], Int(0));

  // After the restart both maps show what the save holds, and showing them wrote nothing.
  EXPECT_EQ(got("WorldMap.starvaluetxt", 1)["text"], "3/6");
  EXPECT_EQ(got("WorldMap.starimgfill", 0)["fill"], 0.5);
  EXPECT_EQ(got("WorldMap.N1YesNo", 1)["picture"], "tick");
  EXPECT_EQ(got("ContinentMap.NoneProgesstxt", 1)["text"], "3/3");
  EXPECT_EQ(got("ContinentMap.NoneProgessimg", 0)["fill"], 1.0);
  EXPECT_EQ(got("ContinentMap.Ntwoprogresstxt", 0)["text"], "0/3");
  EXPECT_EQ(got("ContinentMap.N1rulename", 1)["text"], "Tony");
  EXPECT_EQ(run.stores[2], run.stores[1]);
}

}  // namespace
}  // namespace turf
