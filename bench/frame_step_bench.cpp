// What the shared frame step costs a front end: the home screen played at 60 frames a second,
// an earning tap every eighth frame, through render::FrameStep (/1) and beside it (/0) the same
// work written out by hand (run the frame, update the feedback, describe, append), the floor
// the step is measured against in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>

#include "feedback/FrameFeedback.h"
#include "feedback/FrameStep.h"
#include "platform/Button.h"
#include "platform/DrawnFrame.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "platform/TextInput.h"
#include "scenes/GameSession.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class Unsaved : public turf::render::SettingsStore {
 public:
  bool muted() const override { return false; }
  void SetMuted(bool) override {}
};

template <class T>
T* Find(turf::Engine& engine, std::string_view path) {
  turf::GameObject* object = engine.FindObject(path);
  return object != nullptr ? object->Get<T>() : nullptr;
}

void Seconds(turf::Engine& engine, double seconds) {
  const double until = engine.gameTime() + seconds - 1e-9;
  while (engine.gameTime() < until) engine.RunFrame(kFrame);
}

// A new player's first minute, up to the home screen; false when a control was not found.
bool ToHome(turf::Engine& engine) {
  while (engine.sceneIndex() != 1) engine.RunFrame(kFrame);
  Seconds(engine, 4.8);
  auto* name = Find<turf::TextInput>(engine, "Gameplay/AskForName/Dialog/nametxt");
  auto* confirm = Find<turf::Button>(engine, "Gameplay/AskForName/Dialog/confirmBtn");
  if (name == nullptr || confirm == nullptr) return false;
  name->Type("Tony");
  engine.QueuePress(*confirm);
  Seconds(engine, 2.0);
  auto* onward = Find<turf::Button>(engine, "Gameplay/WelcomeMessages/welcomepanel/continueBtn");
  if (onward == nullptr) return false;
  engine.QueuePress(*onward);
  Seconds(engine, 4.8);
  return true;
}

void BM_FrameStep(benchmark::State& state) {
  const bool shared = state.range(0) == 1;
  state.SetLabel(shared ? "render::FrameStep" : "floor: the same calls by hand");
  turf::GameSession session(std::make_unique<turf::PreferenceStore>(), 1);
  turf::Engine& engine = session.engine();
  if (!ToHome(engine)) {
    state.SkipWithError("the home screen was not reached");
    return;
  }
  turf::Button* earn = Find<turf::Button>(engine, "Gameplay/TopBar/earnBtn");
  if (earn == nullptr) {
    state.SkipWithError("no earn button");
    return;
  }
  Unsaved settings;
  turf::render::FrameStep step(settings, false);
  turf::render::FrameFeedback feedback(settings, false);
  turf::DrawnFrame frame;
  const turf::Pointer nowhere;
  std::uint64_t frames = 0;
  for (auto _ : state) {
    if (++frames % 8 == 0) engine.QueuePress(*earn);
    if (shared) {
      benchmark::DoNotOptimize(step.Run(engine, kFrame, nowhere).sounds);
    } else {
      engine.RunFrame(kFrame);
      feedback.Update(engine);
      turf::DescribeFrame(engine, nowhere, frame);
      feedback.AppendTo(frame);
      benchmark::DoNotOptimize(feedback.sounds());
    }
  }
}
BENCHMARK(BM_FrameStep)->Arg(0)->Arg(1);

}  // namespace
