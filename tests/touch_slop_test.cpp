// A touch that misses a control by a fingertip still reaches it, unless another control is
// nearer or something blocking lies over the control where the finger landed.
#include <gtest/gtest.h>

#include <memory>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Panel.h"
#include "platform/PreferenceStore.h"

namespace turf {
namespace {

constexpr float kSlop = 8;

class TouchSlop : public ::testing::Test {
 protected:
  // Builds the one scene from `build` and sets the slop.
  void Begin(std::function<void(Scene&)> build) {
    engine = std::make_unique<Engine>(Services{&store, &random, &log, &ads},
                                      [build = std::move(build)](int, Scene& scene) {
                                        scene.SetName("Splash");
                                        build(scene);
                                      });
    engine->StartRun();
    engine->SetTouchSlop(kSlop);
  }
  static void AddButton(Scene& scene, const char* name, Rect rect) {
    GameObject* o = scene.AddRoot(name);
    o->rect = rect;
    o->Add<Button>();
  }
  static void AddCover(Scene& scene, const char* name, Rect rect) {
    GameObject* o = scene.AddRoot(name);
    o->rect = rect;
    o->Add<Panel>()->color = Color{1, 1, 1, 255};
  }
  Button& ButtonOf(const char* name) {
    return *engine->FindObject(std::string("Splash/") + name)->Get<Button>();
  }
  // Taps at (x, y) as a finger does, and tells which of the buttons `names` it pressed.
  std::string Tap(float x, float y, std::initializer_list<const char*> names) {
    std::vector<std::uint64_t> before;
    for (const char* name : names) before.push_back(ButtonOf(name).timesPressed());
    engine->QueueTap(x, y);
    engine->RunFrame(1.0 / 60);
    std::string pressed;
    std::size_t i = 0;
    for (const char* name : names) {
      if (ButtonOf(name).timesPressed() != before[i++]) pressed += name;
    }
    return pressed;
  }

  PreferenceStore store;
  Random random{1};
  DebugLog log;
  Advertising ads;
  std::unique_ptr<Engine> engine;
};

TEST_F(TouchSlop, ATouchJustOutsideAControlReachesItAndOneFurtherOutDoesNot) {
  Begin([](Scene& s) { AddButton(s, "Earn", Rect{100, 100, 100, 100}); });
  EXPECT_EQ(Tap(150, 200 + 6, {"Earn"}), "Earn");      // below
  EXPECT_EQ(Tap(100 - 6, 150, {"Earn"}), "Earn");      // left
  EXPECT_EQ(Tap(200 + 4, 100 - 4, {"Earn"}), "Earn");  // off a corner, 5.7 away
  EXPECT_EQ(Tap(150, 200 + 10, {"Earn"}), "");
  EXPECT_EQ(Tap(200 + 6, 100 - 6, {"Earn"}), "");  // off a corner, 8.5 away
  // Without a slop only a touch on the control reaches it.
  engine->SetTouchSlop(0);
  EXPECT_EQ(Tap(150, 200 + 2, {"Earn"}), "");
  EXPECT_EQ(Tap(150, 199, {"Earn"}), "Earn");
}

TEST_F(TouchSlop, BetweenTwoControlsTheNearerWinsAndATouchOnAControlIsItsOwn) {
  Begin([](Scene& s) {
    AddButton(s, "Upper", Rect{100, 100, 100, 100});
    AddButton(s, "Lower", Rect{100, 212, 100, 100});  // 12 below Upper
  });
  EXPECT_EQ(Tap(150, 205, {"Upper", "Lower"}), "Upper");
  EXPECT_EQ(Tap(150, 207, {"Upper", "Lower"}), "Lower");
  // On Upper's edge, Lower 6 away: Upper's own.
  EXPECT_EQ(Tap(150, 199, {"Upper", "Lower"}), "Upper");
}

TEST_F(TouchSlop, AControlUnderABlockingPanelIsNotReachedThroughIt) {
  Begin([](Scene& s) {
    AddButton(s, "Under", Rect{100, 100, 100, 100});
    AddCover(s, "Cover", Rect{0, 204, 720, 300});
    AddButton(s, "Above", Rect{300, 300, 100, 100});  // drawn over the cover
  });
  // 6 below Under, on the cover: the cover takes it.
  EXPECT_EQ(Tap(150, 206, {"Under", "Above"}), "");
  EXPECT_EQ(engine->TapTarget(150, 206), engine->FindObject("Splash/Cover")->Get<Panel>());
  // Off the cover, as near: Under is reached.
  EXPECT_EQ(Tap(150, 203, {"Under", "Above"}), "Under");
  // On the cover, 5 above a control drawn over it: that control is reached.
  EXPECT_EQ(Tap(350, 295, {"Under", "Above"}), "Above");
}

TEST_F(TouchSlop, AHiddenControlTakesNoTouchAndOneThatCannotBePressedDoesNothingWithIt) {
  Begin([](Scene& s) {
    AddButton(s, "Shut", Rect{100, 100, 100, 100});
    AddButton(s, "Gone", Rect{100, 212, 100, 100});
  });
  ButtonOf("Shut").pressable = false;
  engine->FindObject("Splash/Gone")->SetShown(false);
  EXPECT_EQ(Tap(150, 204, {"Shut", "Gone"}), "");
  EXPECT_EQ(engine->TapTarget(150, 204), &ButtonOf("Shut"));
  EXPECT_EQ(engine->TapTarget(150, 214), nullptr);  // on Gone's place, out of Shut's reach
}

}  // namespace
}  // namespace turf
