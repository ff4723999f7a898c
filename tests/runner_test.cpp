// The headless runner: its commands, its answers and a first-run script end to end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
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

struct ScriptResult {
  std::vector<json> lines;
  int errors = 0;
};

ScriptResult RunScript(const std::string& script, std::uint32_t seed = 1) {
  GameSession session(std::make_unique<PreferenceStore>(), seed);
  std::ostringstream out;
  ScriptRunner runner(session, out);
  std::istringstream in(script);
  ScriptResult run;
  run.errors = runner.RunStream(in);
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) run.lines.push_back(json::parse(line));
  return run;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The shown panel of a `get Loading.allpanels` answer, or -1.
int ShownPanel(const json& line) {
  const json& panels = line.at("Loading.allpanels");
  int shown = -1;
  for (std::size_t i = 0; i < panels.size(); ++i) {
    if (panels[i].at("active").get<bool>()) shown = static_cast<int>(i);
  }
  return shown;
}

TEST(RunnerTest, FirstRunScriptPlaysThroughAndTheBalancePersistsAcrossRestart) {
  const ScriptResult run =
      RunScript(ReadFile(std::filesystem::path(TURF_SCRIPTS_DIR) / "first_run.txt"));
  ASSERT_EQ(run.errors, 0);
  std::vector<json> gets, stores, states;
  for (const json& j : run.lines) {
    if (j.contains("object")) gets.push_back(j);
    if (j.contains("CurrentMoney") || j.contains("MyName")) stores.push_back(j);
    if (j.contains("frame")) states.push_back(j);
  }
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0]["scene"], 0);
  EXPECT_TRUE(states[0]["screennum"].is_null());
  EXPECT_EQ(states[1]["scene"], 1);

  ASSERT_EQ(gets.size(), 7u);
  EXPECT_EQ(gets[0]["AskForName.nametxt"]["active"], true);
  EXPECT_EQ(gets[1]["MessageOne.bossname"]["text"], "Tony !");
  EXPECT_EQ(ShownPanel(gets[2]), 0);
  EXPECT_EQ(gets[3]["TopBar.totalMoney"]["text"], "702");
  EXPECT_EQ(ShownPanel(gets[4]), 0) << "after restart the named boss goes straight home";
  EXPECT_EQ(gets[5]["AskForName.nametxt"]["active"], false);
  EXPECT_EQ(gets[6]["TopBar.totalMoney"]["text"], "702");

  ASSERT_EQ(stores.size(), 2u);
  const json expected = {{"CurrentMoney", {{"int", 702}}},
                         {"MyName", {{"string", "Tony"}}},
                         {"firsttime", {{"int", 1}}}};
  EXPECT_EQ(stores[0], expected);
  EXPECT_EQ(stores[1], expected);
}

TEST(RunnerTest, MalformedLinesAnswerAnErrorWithTheirLineAndTheRunGoesOn) {
  const ScriptResult run = RunScript(
      "frames x\n"
      "bogus\n"
      "press nothing-like-this\n"
      "call Loading.setscreen\n"  // no Loading before the gameplay scene
      "get GameManager.nosuchfield\n"
      "call GameManager.EarnMoney(3)\n"
      "frames 1 # comments are fine\n"
      "call GameManager.EarnMoney\n"
      "store\n");
  EXPECT_EQ(run.errors, 6);
  std::vector<int> errorLines;
  for (const json& j : run.lines) {
    if (j.contains("error")) errorLines.push_back(j["line"].get<int>());
  }
  EXPECT_EQ(errorLines, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(run.lines.back(), (json{{"CurrentMoney", {{"int", 1}}}}));
}

TEST(RunnerTest, PressAnswersAmbiguousAndRefusedAsTheGameWould) {
  const ScriptResult run = RunScript(
      "wait 2.1\n"
      "press Text\n"  // every caption label is named Text, none is a button
      "call Loading.setscreen(0)\n"
      "press Loading.setscreen(1)\n"  // no live control binds that yet
      "dump Gameplay/TopBar\n");
  bool sawError = false;
  for (const json& j : run.lines) sawError = sawError || j.contains("error");
  EXPECT_TRUE(sawError);
  // The dump lists the top bar's live objects and closes with the end marker.
  EXPECT_EQ(run.lines.back(), (json{{"end", "dump"}}));
  bool sawEarn = false;
  for (const json& j : run.lines) {
    if (j.value("name", "") == "earnBtn") {
      sawEarn = true;
      EXPECT_EQ(j["kind"], "button");
      EXPECT_EQ(j["binds"], (json{"GameManager.EarnMoney"}));
    }
  }
  EXPECT_TRUE(sawEarn);
}

TEST(RunnerTest, TapIsSwallowedByTheLoadingScreenAndReachesTheTopBarAboveIt) {
  const ScriptResult run = RunScript(
      "wait 2.1\n"
      "tap 360 640\n"  // the middle of the loading screen
      "tap 650 55\n"   // the +1 control of the top bar, drawn above the loading screen
      "store\n");
  ASSERT_EQ(run.errors, 0);
  EXPECT_EQ(run.lines[0]["tapped"], "Gameplay/Loading");
  EXPECT_EQ(run.lines[1]["tapped"], "Gameplay/TopBar/earnBtn");
  EXPECT_EQ(run.lines[2], (json{{"CurrentMoney", {{"int", 1}}}}));
}

TEST(RunnerTest, AnswersStayWholeWhenTheFrameLoadsASceneOrTextIsNotUtf8) {
  // Frame 121 loads the gameplay scene: what a tap or press reached at frame 120 is gone after.
  const ScriptResult run = RunScript("frames 120\ntap 360 640\ntype nametxt \xff\npress \xff\n");
  ASSERT_EQ(run.lines.size(), 3u);
  EXPECT_EQ(run.lines[0]["tapped"], "Splash/SplashScreen");
  EXPECT_EQ(run.lines[1]["error"].get<std::string>().find("no text input"), 0u);
  EXPECT_EQ(run.lines[2]["error"], "no live button matches \xEF\xBF\xBD");
}

TEST(RunnerTest, SavedGameSurvivesClosingTheRunnerWhenGivenAStoreFile) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("turf-runner-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto save = dir / "save.db";
  const auto script = dir / "earn.txt";
  std::ofstream(script) << "wait 2.1\npress GameManager.EarnMoney\npress GameManager.EarnMoney\n";
  const std::string command = std::string(TURF_SCRIPT_BIN) + " --store " + save.string() + " " +
                              script.string() + " > " + (dir / "out.txt").string();
  ASSERT_EQ(std::system(command.c_str()), 0);
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ofstream(script) << "store\n";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(json::parse(ReadFile(dir / "out.txt")), (json{{"CurrentMoney", {{"int", 4}}}}));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace turf
