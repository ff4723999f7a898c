// The engine's ordering rules: every screen of the game stands on them.
#include "platform/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Panel.h"
#include "platform/PreferenceStore.h"

namespace turf {
namespace {

std::vector<std::string>* gCalls = nullptr;  // the recorder of the test under way

class Recorder : public Component {
 public:
  explicit Recorder(std::string tag, std::uint8_t ticks = kNoTicks)
      : Component(ticks), tag_(std::move(tag)) {}
  std::string_view TypeName() const override { return "Recorder"; }
  std::function<void()> onEnable;
  std::function<void()> onStart;
  void Record(const std::string& what) { gCalls->push_back(tag_ + "." + what); }
  void DescribeOperations(OperationList& ops) override {
    ops.Add("Hit", [this] { Record("Hit"); });
  }

 protected:
  void Awake() override { Record("Awake"); }
  void OnEnable() override {
    Record("OnEnable");
    if (onEnable) onEnable();
  }
  void Start() override {
    Record("Start");
    if (onStart) onStart();
  }
  void FixedUpdate(float) override { Record("Fixed"); }
  void Update(float) override { Record("Update"); }
  void OnDisable() override { Record("OnDisable"); }

 private:
  std::string tag_;
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { gCalls = &calls; }
  void TearDown() override {
    engine.reset();
    gCalls = nullptr;
  }
  void Start(SceneBuilder builder) {
    engine = std::make_unique<Engine>(Services{&store, &random, &log, &ads}, std::move(builder));
    engine->StartRun();
  }
  std::vector<std::string> Take() {
    auto out = calls;
    calls.clear();
    return out;
  }

  std::vector<std::string> calls;
  PreferenceStore store;
  Random random{1};
  DebugLog log;
  Advertising ads;
  std::unique_ptr<Engine> engine;
};

using Calls = std::vector<std::string>;

TEST_F(EngineTest, LoadRunsAllCreatedCallsBeforeShownCallsAndSkipsHiddenObjects) {
  Start([](int, Scene& s) {
    GameObject* a = s.AddRoot("A");
    a->Add<Recorder>("a");
    GameObject* hidden = a->AddChild("Hidden");
    hidden->Add<Recorder>("h");
    hidden->SetActive(false);
    s.AddRoot("B")->Add<Recorder>("b");
  });
  EXPECT_EQ(Take(), (Calls{"a.Awake", "h.Awake", "b.Awake", "a.OnEnable", "b.OnEnable"}));
  engine->RunFrame(1.0 / 60);
  EXPECT_EQ(Take(), (Calls{"a.Start", "b.Start"}));
}

TEST_F(EngineTest, ShowingWalksPreOrderAndSeesHidesMadeAlongTheWay) {
  GameObject* page = nullptr;
  Start([&](int, Scene& s) {
    GameObject* root = s.AddRoot("Root");
    root->SetActive(false);
    auto* first = root->AddChild("First")->Add<Recorder>("first");
    page = root->AddChild("Page");
    page->Add<Recorder>("page");
    first->onEnable = [&] { page->SetActive(false); };
  });
  Take();
  engine->FindObject("Splash/Root")->SetActive(true);
  // The page hidden by an earlier call of the same walk gets no shown call, and no hidden call.
  EXPECT_EQ(Take(), (Calls{"first.OnEnable"}));
  page->SetActive(true);
  EXPECT_EQ(Take(), (Calls{"page.OnEnable"}));
}

class StepRecorder : public Recorder {
 public:
  StepRecorder() : Recorder("s") {}

 protected:
  void Start() override {
    Recorder::Start();
    StartRoutine(Run());
  }

 private:
  Routine Run() {
    co_await WaitSeconds{0.0f};
    Record("Routine");
  }
};

TEST_F(EngineTest, FrameOrderStartsInputFixedTicksFrameTicksThenRoutines) {
  Button* button = nullptr;
  Start([&](int, Scene& s) {
    GameObject* root = s.AddRoot("Root");
    auto* r = root->Add<Recorder>("r", kFixedTick | kFrameTick);
    root->Add<StepRecorder>();
    button = root->AddChild("Button")->Add<Button>();
    button->Bind(*r, "Hit");
  });
  Take();
  engine->QueuePress(*button);
  engine->RunFrame(0.02);
  EXPECT_EQ(Take(), (Calls{"r.Start", "s.Start", "r.Hit", "r.Fixed", "r.Update", "s.Routine"}));
  // A press on a button that is not pressable does nothing.
  button->pressable = false;
  engine->QueuePress(*button);
  engine->RunFrame(0.001);
  EXPECT_EQ(Take(), (Calls{"r.Update"}));
}

TEST_F(EngineTest, FixedTicksAtSixtyFramesFallOnFiveFramesOfSix) {
  Start([](int, Scene& s) { s.AddRoot("R")->Add<Recorder>("r", kFixedTick); });
  Take();
  std::vector<int> perFrame;
  for (int f = 0; f < 12; ++f) {
    engine->RunFrame(1.0 / 60);
    int ticks = 0;
    for (auto& c : Take()) ticks += c == "r.Fixed";
    perFrame.push_back(ticks);
  }
  EXPECT_EQ(perFrame, (std::vector<int>{0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1}));
}

class Waiter : public Component {
 public:
  std::string_view TypeName() const override { return "Waiter"; }
  std::vector<std::uint64_t> wokeAt;
  float seconds = 0.4f;
  int steps = 12;
  GameObject* hideOnStep = nullptr;
  int hideAt = -1;

 protected:
  void OnEnable() override { StartRoutine(Run()); }

 private:
  Routine Run() {
    for (int i = 0; i < steps; ++i) {
      co_await WaitSeconds{seconds};
      wokeAt.push_back(engine().frameCount());
      if (i == hideAt) gameObject().SetActive(false);
    }
  }
};

TEST_F(EngineTest, TwelveWaitsOfZeroPointFourTake288FramesAtSixty) {
  Waiter* w = nullptr;
  Start([&](int, Scene& s) { w = s.AddRoot("W")->Add<Waiter>(); });
  for (int f = 0; f < 300; ++f) engine->RunFrame(1.0 / 60);
  ASSERT_EQ(w->wokeAt.size(), 12u);
  EXPECT_EQ(w->wokeAt.front(), 24u);
  EXPECT_EQ(w->wokeAt.back(), 288u);
}

TEST_F(EngineTest, RoutineThatHidesItsObjectFinishesTheStepAndEndsAtTheNextWait) {
  Waiter* w = nullptr;
  Start([&](int, Scene& s) {
    w = s.AddRoot("W")->Add<Waiter>();
    w->hideAt = 1;
  });
  for (int f = 0; f < 200; ++f) engine->RunFrame(1.0 / 60);
  EXPECT_EQ(w->wokeAt.size(), 2u);
  // Shown again: a new routine from the start, the old one never resumes.
  w->gameObject().SetActive(true);
  for (int f = 0; f < 30; ++f) engine->RunFrame(1.0 / 60);
  EXPECT_EQ(w->wokeAt.size(), 3u);
}

TEST_F(EngineTest, HiddenComponentsGetNoTicksAndStartWaitsUntilLive) {
  GameObject* obj = nullptr;
  Start([&](int, Scene& s) {
    obj = s.AddRoot("R");
    obj->Add<Recorder>("r", kFrameTick);
  });
  Take();
  obj->SetActive(false);
  EXPECT_EQ(Take(), (Calls{"r.OnDisable"}));
  engine->RunFrame(0.1);
  EXPECT_TRUE(Take().empty());
  obj->SetActive(true);
  engine->RunFrame(0.1);
  EXPECT_EQ(Take(), (Calls{"r.OnEnable", "r.Start", "r.Update"}));
}

TEST_F(EngineTest, SceneLoadHappensAtTheEndOfTheFrameAndSurvivorsStay) {
  Start([&](int index, Scene& s) {
    if (index == 0) {
      GameObject* keep = s.AddRoot("Keep");
      keep->Add<Recorder>("keep", kFrameTick);
      s.AddRoot("Gone")->Add<Recorder>("gone");
    } else {
      s.AddRoot("New")->Add<Recorder>("new");
    }
  });
  engine->KeepAcrossLoads(*engine->FindObject("Splash/Keep"));
  engine->RunFrame(0.01);
  Take();
  engine->LoadScene(1);
  engine->RunFrame(0.01);
  EXPECT_EQ(Take(), (Calls{"keep.Update", "gone.OnDisable", "new.Awake", "new.OnEnable"}));
  EXPECT_NE(engine->FindObject("Survivors/Keep"), nullptr);
  EXPECT_EQ(engine->sceneIndex(), 1);
}

TEST_F(EngineTest, TapReachesTopmostAndABlockingPanelSwallowsIt) {
  int pressedUnder = 0, pressedTop = 0;
  Start([&](int, Scene& s) {
    GameObject* under = s.AddRoot("Under");
    under->rect = {0, 0, 100, 100};
    auto* b = under->Add<Button>();
    b->Show(*under);  // harmless action
    GameObject* cover = s.AddRoot("Cover");
    cover->rect = {0, 0, 50, 50};
    cover->Add<Panel>()->color = Color{1, 1, 1, 255};
    GameObject* top = s.AddRoot("Top");
    top->rect = {60, 60, 20, 20};
    top->Add<Button>();
  });
  auto* under = engine->FindObject("Splash/Under")->Get<Button>();
  auto* top = engine->FindObject("Splash/Top")->Get<Button>();
  EXPECT_EQ(engine->HitTest(10, 10), engine->FindObject("Splash/Cover")->Get<Panel>());
  EXPECT_EQ(engine->HitTest(70, 70), top);
  EXPECT_EQ(engine->HitTest(55, 10), under);
  (void)pressedUnder;
  (void)pressedTop;
}

}  // namespace
}  // namespace turf
