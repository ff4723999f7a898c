// A territory taken from an empty store to its conquest through the runner, and what of it
// comes back after the game is closed and opened again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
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

struct FlowRun {
  int errors = 0;
  // The answers of every `get`, by what was asked, in order; the instances of one get in a row.
  std::map<std::string, std::vector<json>> gets;
  std::vector<json> stores;
  std::vector<json> lines;
};

// Plays the script on a fresh in-memory store. The host adds `earn N`, which makes N calls of
// GameManager.EarnMoney through a runner of its own, so the script need not list them.
FlowRun PlayTerritoryFlow() {
  GameSession session(std::make_unique<PreferenceStore>(), 1);
  std::ostringstream out;
  ScriptRunner runner(session, out);
  std::ostringstream discarded;
  ScriptRunner earner(session, discarded);
  runner.SetExtraCommand([&](std::string_view command, std::string_view rest, json& reply) {
    if (command != "earn") return false;
    const int times = std::stoi(std::string(rest));
    int failed = 0;
    for (int i = 0; i < times; ++i)
      failed += earner.RunLine("call GameManager.EarnMoney", i) ? 0 : 1;
    reply = failed == 0 ? json{{"earned", times}} : json{{"error", "EarnMoney failed"}};
    return true;
  });
  std::ifstream script(std::filesystem::path(TURF_SCRIPTS_DIR) / "territory_flow.txt");
  FlowRun run;
  run.errors = runner.RunStream(script);
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    json j = json::parse(line);
    if (j.contains("object")) {
      for (auto& [key, value] : j.items()) {
        if (key != "object") run.gets[key].push_back(value);
      }
    } else if (j.contains("MyName")) {
      run.stores.push_back(j);
    }
    run.lines.push_back(std::move(j));
  }
  return run;
}

json Int(int value) {
  return json{{"int", value}};
}
json String(const std::string& value) {
  return json{{"string", value}};
}

TEST(TerritoryFlowTest, AConqueredTerritoryKeepsItsMarkersRulerAndTickAcrossARestart) {
  const FlowRun run = PlayTerritoryFlow();
  ASSERT_EQ(run.errors, 0) << [&] {
    std::string all;
    for (const json& j : run.lines) all += j.dump() + "\n";
    return all;
  }();
  for (const json& j : run.lines) EXPECT_FALSE(j.contains("refused")) << j.dump();

  auto got = [&](const std::string& what, std::size_t i) { return run.gets.at(what).at(i); };
  EXPECT_EQ(got("TopBar.totalMoney", 0)["text"], "1140");
  // Chosen on the continent map, the territory panel opened North America's first page.
  EXPECT_EQ(got("TerritoryPanel.firstcontinents", 0)[0]["active"], true);

  ASSERT_EQ(run.stores.size(), 3u);
  const json& bought = run.stores[0];
  EXPECT_EQ(bought["CurrentMoney"], Int(0)) << "1140 spent to the last unit";
  for (const char* stat :
       {"Seeds", "Water", "Plant", "Package", "Cooks", "Vans", "Arms", "Gangsta", "Cars"}) {
    EXPECT_EQ(bought["NAmerica1" + std::string(stat)], Int(6)) << stat;
    EXPECT_FALSE(bought.contains("NAmerica2" + std::string(stat))) << stat;
  }
  // The first-territory panels seeded the other two continents' first territories too.
  EXPECT_EQ(bought["SAmerica1Seeds"], Int(3));
  EXPECT_EQ(bought["Europe1Vans"], Int(2));
  EXPECT_EQ(bought["SAmerica1Arms"], Int(1));
  EXPECT_EQ(got("NAmericaone_security.carsamounttxt", 0)["text"], "6/6");

  // The continent map: three categories counted, the boss rules.
  EXPECT_EQ(got("ContinentMap.NoneProgessimg", 0)["fill"], 1.0);
  EXPECT_EQ(got("ContinentMap.NoneProgesstxt", 0)["text"], "3/3");
  EXPECT_EQ(got("ContinentMap.N1rulename", 0)["text"], "Tony");
  EXPECT_EQ(got("ContinentMap.N2rulername", 0)["text"], "19th Street");

  // The world map: the conquest, half of North America's stars, the tick.
  EXPECT_EQ(got("WorldMap.starimgfill", 0)["fill"], 0.5);
  EXPECT_EQ(got("WorldMap.starvaluetxt", 0)["text"], "3/6");
  EXPECT_EQ(got("WorldMap.N1YesNo", 0)["picture"], "tick");
  EXPECT_EQ(got("WorldMap.N2YesNo", 0)["picture"], "tick_empty");
  const json& conquered = run.stores[1];
  EXPECT_EQ(conquered["N1progressamount"], Int(3));
  EXPECT_EQ(conquered["N1Conquered"], String("done"));
  for (const char* marker : {"NPDone", "NDDone", "NSDone"}) {
    EXPECT_EQ(conquered[marker], String("Done")) << marker;
  }

  // After the restart everything comes back from the store: markers, counter, ruler and tick,
  // and the bars and stars, which start the new run where the saved progress stands.
  EXPECT_EQ(run.stores[2], conquered) << "opening the maps again writes nothing";
  EXPECT_EQ(got("WorldMap.N1YesNo", 1)["picture"], "tick");
  EXPECT_EQ(got("WorldMap.starvaluetxt", 1)["text"], "3/6");
  EXPECT_EQ(got("WorldMap.starimgfill", 1)["fill"], 0.5);
  EXPECT_EQ(got("ContinentMap.N1rulename", 1)["text"], "Tony");
  EXPECT_EQ(got("ContinentMap.NoneProgessimg", 1)["fill"], 1.0);
  EXPECT_EQ(got("ContinentMap.NoneProgesstxt", 1)["text"], "3/3");
}

}  // namespace
}  // namespace turf
