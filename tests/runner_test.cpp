// The headless runner: its commands, its answers and a first-run script end to end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "flow/Loading.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "scenes/GameSession.h"
#include "support/ChildProcess.h"
#include "support/RunnerOnGame.h"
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
  EXPECT_EQ(ShownPanel(gets[2]), kHomeScreen);
  EXPECT_EQ(gets[3]["TopBar.totalMoney"]["text"], "702");
  EXPECT_EQ(ShownPanel(gets[4]), kHomeScreen) << "after restart the named boss goes straight home";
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
  // Every caption label is named Text and none is a button; no live control binds the
  // second setscreen yet.
  const std::string script =
      "wait 2.1\n"
      "press Text\n"
      "call Loading.setscreen(" +
      std::to_string(kHomeScreen) +
      ")\n"
      "press Loading.setscreen(" +
      std::to_string(kContinentsScreen) +
      ")\n"
      "dump Gameplay/TopBar\n";
  const ScriptResult run = RunScript(script);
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
  // No boss is named yet, so +1 is not offered: the tap reached it and earned nothing.
  EXPECT_EQ(run.lines[2], json::object());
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
  std::ofstream(script) << "wait 2.1\ncall GameManager.EarnMoney\ncall GameManager.EarnMoney\n";
  // Each run a new start of the runner on the same file.
  auto runOnce = [&] {
    return testing::ChildProcess::Run({TURF_SCRIPT_BIN, "--store", save.string(), script.string()})
        .Wait();
  };
  ASSERT_TRUE(runOnce().ExitedWith(0));
  ASSERT_TRUE(runOnce().ExitedWith(0));
  std::ofstream(script) << "store\n";
  const testing::ChildEnd last = runOnce();
  ASSERT_TRUE(last.ExitedWith(0));
  EXPECT_EQ(json::parse(last.out), (json{{"CurrentMoney", {{"int", 4}}}}));
  std::filesystem::remove_all(dir);
}

using testing::RunnerOnGame;

TEST(RunnerTest, DumpGivesEveryObjectItsDrawnRectangleInReferenceCoordinates) {
  RunnerOnGame game;
  const std::vector<json> dump = game.Run("wait 2.1\ndump Gameplay/TopBar\n");
  std::map<std::string, json> rects;
  for (const json& j : dump) {
    if (j.contains("path")) rects[j["path"]] = j["rect"];
  }
  EXPECT_EQ(rects["Gameplay/TopBar"], (json{0, 0, 720, 136}));
  // Children are drawn at their parent's origin plus their own offset.
  EXPECT_EQ(rects["Gameplay/TopBar/earnBtn"], (json{542, 6, 172, 124}));
  EXPECT_EQ(rects["Gameplay/TopBar/earnBtn/Text"], (json{542, 6, 172, 124}));
  const GameObject* dialog = game.session.engine().FindObject("Gameplay/AskForName/Dialog/nametxt");
  ASSERT_NE(dialog, nullptr);
  const Rect drawn = ScriptRunner::DrawnRect(*dialog);
  EXPECT_EQ(json::array({drawn.x, drawn.y, drawn.w, drawn.h}), (json{110, 546, 500, 100}));
}

TEST(RunnerTest, TapOnTouchesTheMiddleOfWhatIsVisibleAndNamesWhatIsOnTopThere) {
  RunnerOnGame game;
  // A named boss, for whom +1 is offered.
  game.session.store().SetInt("firsttime", 1);
  // The first loading run: the name entry is not up yet, and the loading screen covers the
  // world map's controls, which are not active either.
  std::vector<json> a = game.Run("wait 2.1\ntapon earnBtn\ntapon Gameplay/Loading/Caption\n");
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0], (json{{"tapon", "Gameplay/TopBar/earnBtn"},
                        {"at", {628, 68}},
                        {"tapped", "Gameplay/TopBar/earnBtn"}}));
  // A label takes no touch: the loading screen under it does.
  EXPECT_EQ(a[1]["tapped"], "Gameplay/Loading");
  EXPECT_EQ(game.session.store().GetInt("CurrentMoney"), 1);

  // Pushed half off the left edge, the middle of the part still on screen is aimed at.
  GameObject& earn = *game.session.engine().FindObject("Gameplay/TopBar/earnBtn");
  earn.rect.x = -86;
  a = game.Run("tapon earnBtn\n");
  EXPECT_EQ(a.at(0)["at"], (json{43, 68}));
  EXPECT_EQ(a.at(0)["tapped"], "Gameplay/TopBar/earnBtn");

  earn.rect.x = 800;
  a = game.Run("tapon earnBtn\ntapon Gameplay/Panels/World\ntapon nothing\n");
  ASSERT_EQ(a.size(), 3u);
  EXPECT_EQ(a[0]["error"], "Gameplay/TopBar/earnBtn is off screen");
  EXPECT_EQ(a[1]["error"], "no active object matches Gameplay/Panels/World");
  EXPECT_EQ(a[2]["error"], "no active object matches nothing");
  EXPECT_EQ(game.session.store().GetInt("CurrentMoney"), 2);
}

TEST(RunnerTest, FramesAndWaitRefuseToRunPastASimulatedDay) {
  RunnerOnGame game;
  const std::vector<json> a = game.Run(
      "frames 5184001\nwait 86400.5\nwait 1e300\nframes 18446744073709551615\nframes 2\n"
      "state\n");
  ASSERT_EQ(a.size(), 5u);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(a[i].contains("error")) << a[i].dump();
  EXPECT_EQ(a[4]["frame"], 2) << "refused lines run no frame";
}

// The runner started on a named pipe as its script: a line written to the pipe must be
// answered at once, while the pipe is still open.
TEST(RunnerTest, EveryAnswerIsWrittenOutBeforeTheNextLineIsRead) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("turf-flush-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string fifo = (dir / "script").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  testing::ChildProcess runner = testing::ChildProcess::Run({TURF_SCRIPT_BIN, fifo});
  const int script = ::open(fifo.c_str(), O_WRONLY);
  ASSERT_GE(script, 0);
  const std::string line = "state\n";
  ASSERT_EQ(::write(script, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  const std::string answer = runner.ReadLine(std::chrono::seconds(15));
  ::close(script);
  runner.Wait();
  std::filesystem::remove_all(dir);
  EXPECT_NE(answer.find("\"frame\":0"), std::string::npos)
      << "no answer while the script was still open: \"" << answer << "\"";
}

}  // namespace
}  // namespace turf
