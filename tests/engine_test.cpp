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

// One list shared by all recorders, so calls on different components are kept in the order they
// happened.
std::vector<std::string>* gCalls = nullptr;  // the recorder of the test under way

// Each call writes "tag.Call" first and then runs its hook, if one is set. Whatever the hook sets
// off is therefore listed after the call that caused it, which lets the tests read nested calls
// from a flat list.
class Recorder : public Component {
 public:
  // Without a tick flag the component gets no tick calls at all. Both flags can be joined, as in
  // kFixedTick | kFrameTick.
  explicit Recorder(std::string tag, std::uint8_t ticks = kNoTicks)
      : Component(ticks), tag_(std::move(tag)) {}
  std::string_view TypeName() const override { return "Recorder"; }
  std::function<void()> onShown;
  std::function<void()> onFirstActive;
  std::function<void()> onFixedTick;
  std::function<void()> onTick;
  void Record(const std::string& what) { gCalls->push_back(tag_ + "." + what); }
  void Hit() { Record("Hit"); }
  void DescribeOperations(OperationList& ops) override { ops.Add("Hit", this, &Recorder::Hit); }

 protected:
  void OnCreated() override { Record("OnCreated"); }
  void OnShown() override {
    Record("OnShown");
    if (onShown) onShown();
  }
  void OnFirstActive() override {
    Record("OnFirstActive");
    if (onFirstActive) onFirstActive();
  }
  void FixedTick(float) override {
    Record("FixedTick");
    if (onFixedTick) onFixedTick();
  }
  void Tick(float) override {
    Record("Tick");
    if (onTick) onTick();
  }
  void OnHidden() override { Record("OnHidden"); }

 private:
  std::string tag_;
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { gCalls = &calls; }
  // Recorders write through gCalls, so the engine that holds them must go before the pointer is
  // cleared.
  void TearDown() override {
    engine.reset();
    gCalls = nullptr;
  }
  // The scenes are named as the game's are, so paths read "Splash/…".
  void Begin(SceneBuilder builder) {
    // The builder is moved into the engine's callback because it is called again at a later
    // LoadScene, after Begin has returned. The index tells it which scene to fill.
    engine = std::make_unique<Engine>(Services{&store, &random, &log, &ads},
                                      [builder = std::move(builder)](int index, Scene& scene) {
                                        scene.SetName(index == 0 ? "Splash" : "Gameplay");
                                        builder(index, scene);
                                      });
    engine->StartRun();
  }
  // Hands over the calls since the last Take and empties the list. Tests that don't care about the
  // calls made while loading drop them with a bare Take.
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
  Begin([](int, Scene& s) {
    GameObject* a = s.AddRoot("A");
    a->Add<Recorder>("a");
    GameObject* hidden = a->AddChild("Hidden");
    hidden->Add<Recorder>("h");
    hidden->SetShown(false);
    s.AddRoot("B")->Add<Recorder>("b");
  });
  // The hidden h is created like the others but not shown. All three OnCreated calls come before
  // the first OnShown, so an OnShown may rely on every component of the scene having been created.
  EXPECT_EQ(Take(), (Calls{"a.OnCreated", "h.OnCreated", "b.OnCreated", "a.OnShown", "b.OnShown"}));
  // First-active calls wait for the first frame and are not part of the load. The hidden h gets
  // none.
  engine->RunFrame(1.0 / 60);
  EXPECT_EQ(Take(), (Calls{"a.OnFirstActive", "b.OnFirstActive"}));
}

TEST_F(EngineTest, ShowingWalksPreOrderAndSeesHidesMadeAlongTheWay) {
  GameObject* page = nullptr;
  Begin([&](int, Scene& s) {
    GameObject* root = s.AddRoot("Root");
    // Hidden while the scene is built, so that the load makes no shown calls and the walk under
    // test starts with SetShown(true) below.
    root->SetShown(false);
    auto* first = root->AddChild("First")->Add<Recorder>("first");
    page = root->AddChild("Page");
    page->Add<Recorder>("page");
    // Runs in the middle of the walk, after First has had its call and before the walk reaches
    // Page.
    first->onShown = [&] { page->SetShown(false); };
  });
  Take();
  engine->FindObject("Splash/Root")->SetShown(true);
  // The page hidden by an earlier call of the same walk gets no shown call, and no hidden call.
  EXPECT_EQ(Take(), (Calls{"first.OnShown"}));
  page->SetShown(true);
  EXPECT_EQ(Take(), (Calls{"page.OnShown"}));
}

// Its routine starts in the first-active call and waits zero seconds. Even that wait hands control
// back, so the entry appears only when the engine resumes routines, after the ticks of the same
// frame.
class StepRecorder : public Recorder {
 public:
  StepRecorder() : Recorder("s") {}

 protected:
  void OnFirstActive() override {
    Recorder::OnFirstActive();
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
  Begin([&](int, Scene& s) {
    GameObject* root = s.AddRoot("Root");
    auto* r = root->Add<Recorder>("r", kFixedTick | kFrameTick);
    root->Add<StepRecorder>();
    button = root->AddChild("Button")->Add<Button>();
    button->On("Recorder.Hit", [r] { r->Record("Hit"); });
  });
  Take();
  // The press is only queued here. Its action runs inside RunFrame, after the first-active calls
  // and before any tick.
  engine->QueuePress(*button);
  engine->RunFrame(0.02);
  EXPECT_EQ(Take(), (Calls{"r.OnFirstActive", "s.OnFirstActive", "r.Hit", "r.FixedTick", "r.Tick",
                           "s.Routine"}));
  // A press on a button that is not pressable does nothing.
  button->pressable = false;
  engine->QueuePress(*button);
  // Game time goes from 0.02 to 0.021 s, too little for another fixed tick, so the frame tick
  // stands alone and a press that got through would show up.
  engine->RunFrame(0.001);
  EXPECT_EQ(Take(), (Calls{"r.Tick"}));
}

TEST_F(EngineTest, FixedTicksAtSixtyFramesFallOnFiveFramesOfSix) {
  Begin([](int, Scene& s) { s.AddRoot("R")->Add<Recorder>("r", kFixedTick); });
  Take();
  std::vector<int> perFrame;
  for (int f = 0; f < 12; ++f) {
    engine->RunFrame(1.0 / 60);
    int ticks = 0;
    for (auto& c : Take()) ticks += c == "r.FixedTick";
    perFrame.push_back(ticks);
  }
  // The pattern is that of a 0.02 s step. After one frame 0.0167 s have passed, so there is no
  // tick; after two, 0.033 s, the first; after six, 0.1 s, the fifth. The seventh reaches only
  // 0.117 s, short of the sixth tick at 0.12 s.
  EXPECT_EQ(perFrame, (std::vector<int>{0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1}));
}

// Starts a new routine each time it is shown and notes the frame number of every wake. The list is
// kept when the object is hidden, so wakes of a later routine are added to those of an earlier
// one. A hideAt of -1 matches no step.
class Waiter : public Component {
 public:
  std::string_view TypeName() const override { return "Waiter"; }
  std::vector<std::uint64_t> wokeAt;
  float seconds = 0.4f;
  int steps = 12;
  GameObject* hideOnStep = nullptr;
  int hideAt = -1;

 protected:
  void OnShown() override { StartRoutine(Run()); }

 private:
  Routine Run() {
    for (int i = 0; i < steps; ++i) {
      co_await WaitSeconds{seconds};
      wokeAt.push_back(engine().frameCount());
      // Hiding does not cut the routine off here: the loop runs on to its next co_await, and there
      // the routine ends.
      if (i == hideAt) gameObject().SetShown(false);
    }
  }
};

TEST_F(EngineTest, TwelveWaitsOfZeroPointFourTake288FramesAtSixty) {
  Waiter* w = nullptr;
  Begin([&](int, Scene& s) { w = s.AddRoot("W")->Add<Waiter>(); });
  for (int f = 0; f < 300; ++f) engine->RunFrame(1.0 / 60);
  ASSERT_EQ(w->wokeAt.size(), 12u);
  // 0.4 s at sixty frames a second is 24 frames, and 12 times 24 is 288. The last figure holds
  // only if each wait starts on the frame where the one before ended; losing one frame per wait
  // would push it to 299.
  EXPECT_EQ(w->wokeAt.front(), 24u);
  EXPECT_EQ(w->wokeAt.back(), 288u);
}

TEST_F(EngineTest, RoutineThatHidesItsObjectFinishesTheStepAndEndsAtTheNextWait) {
  Waiter* w = nullptr;
  Begin([&](int, Scene& s) {
    w = s.AddRoot("W")->Add<Waiter>();
    w->hideAt = 1;
  });
  // Long enough for eight waits of 24 frames, so a count of 2 means the routine really ended after
  // its second step.
  for (int f = 0; f < 200; ++f) engine->RunFrame(1.0 / 60);
  EXPECT_EQ(w->wokeAt.size(), 2u);
  // Shown again: a new routine from the start, the old one never resumes.
  w->gameObject().SetShown(true);
  // Thirty frames hold one wait of 24 but not two. The new routine adds one wake, and any more
  // would come from the old one.
  for (int f = 0; f < 30; ++f) engine->RunFrame(1.0 / 60);
  EXPECT_EQ(w->wokeAt.size(), 3u);
}

TEST_F(EngineTest, HiddenComponentsGetNoTicksAndStartWaitsUntilLive) {
  GameObject* obj = nullptr;
  Begin([&](int, Scene& s) {
    obj = s.AddRoot("R");
    obj->Add<Recorder>("r", kFrameTick);
  });
  Take();
  // Hidden before any frame has run, so the first-active call is still owed. It is paid in the
  // first frame after the object is shown again, ahead of that frame's tick.
  obj->SetShown(false);
  EXPECT_EQ(Take(), (Calls{"r.OnHidden"}));
  engine->RunFrame(0.1);
  EXPECT_TRUE(Take().empty());
  obj->SetShown(true);
  engine->RunFrame(0.1);
  EXPECT_EQ(Take(), (Calls{"r.OnShown", "r.OnFirstActive", "r.Tick"}));
}

// Ticks go by liveness as it stands when each ticker's turn comes: a tick that hides an
// ancestor, disables a component or shows an object again changes who ticks later in the
// same frame.
TEST_F(EngineTest, ATickThatChangesLivenessDecidesWhoTicksLaterInTheSameFrame) {
  Recorder* first = nullptr;
  Recorder* c = nullptr;
  GameObject* group = nullptr;
  GameObject* b = nullptr;
  Begin([&](int, Scene& s) {
    first = s.AddRoot("First")->Add<Recorder>("first", kFixedTick | kFrameTick);
    group = s.AddRoot("Group");
    group->AddChild("A")->Add<Recorder>("a", kFrameTick);
    b = group->AddChild("B");
    b->Add<Recorder>("b", kFrameTick);
    b->SetShown(false);
    c = s.AddRoot("C")->Add<Recorder>("c", kFixedTick);
  });
  engine->RunFrame(0.001);  // first-active calls, no fixed tick yet
  Take();
  // Runs before c's turn in the fixed ticks, so c gets a hidden call for being disabled and no
  // tick. Hiding the group gives a its hidden call; b, already hidden, gets none.
  first->onFixedTick = [&] {
    group->SetShown(false);
    b->SetShown(true);  // under a hidden parent: no call yet
    c->SetEnabled(false);
  };
  first->onTick = [&] { group->SetShown(true); };
  engine->RunFrame(0.02);
  // Showing the group again brings a and b back in time for their own ticks. Here b ticks without
  // ever having had its first-active call, since those are made at the start of a frame: a Tick
  // cannot count on OnFirstActive having run.
  EXPECT_EQ(Take(), (Calls{"first.FixedTick", "a.OnHidden", "c.OnHidden", "first.Tick", "a.OnShown",
                           "b.OnShown", "a.Tick", "b.Tick"}));
}

TEST_F(EngineTest, SceneLoadHappensAtTheEndOfTheFrameAndSurvivorsStay) {
  Begin([&](int index, Scene& s) {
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
  // Only asks for the load. The old scene still gets its ticks for this frame, then gone is hidden
  // and the new scene is created and shown. The kept object gets no call from the change and is
  // found under "Survivors" afterwards.
  engine->LoadScene(1);
  engine->RunFrame(0.01);
  EXPECT_EQ(Take(), (Calls{"keep.Tick", "gone.OnHidden", "new.OnCreated", "new.OnShown"}));
  EXPECT_NE(engine->FindObject("Survivors/Keep"), nullptr);
  EXPECT_EQ(engine->sceneIndex(), 1);
}

TEST_F(EngineTest, TapReachesTopmostAndABlockingPanelSwallowsIt) {
  int pressedUnder = 0, pressedTop = 0;
  Begin([&](int, Scene& s) {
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
  // Roots added later lie on top. (10, 10) is on both Under and Cover, and the panel wins although
  // it is no button; (70, 70) is on Under and Top; (55, 10) is past Cover's edge at 50, so it
  // falls through to Under.
  EXPECT_EQ(engine->HitTest(10, 10), engine->FindObject("Splash/Cover")->Get<Panel>());
  EXPECT_EQ(engine->HitTest(70, 70), top);
  EXPECT_EQ(engine->HitTest(55, 10), under);
  (void)pressedUnder;
  (void)pressedTop;
}

}  // namespace
}  // namespace turf
