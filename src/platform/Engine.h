#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Outcomes.h"
#include "platform/Routine.h"
#include "platform/Services.h"

namespace turf {

class Button;
class TextInput;

// Builds scene `index` into `scene`: its name, objects, components, values. No lifecycle call
// runs while a scene is being built.
using SceneBuilder = std::function<void(int index, Scene& scene)>;

// The engine layer: scenes, the component lifecycle, the frame, timed routines and input.
//
// One frame, in this order: (1) frame counter +1 and game time + dt; (2) pending first-active
// calls; (3) queued input; (4) fixed-rate ticks of 0.02 s from an accumulator; (5) per-frame
// ticks; (6) timed routines whose wait is over; (7) a requested scene load. A frame is one
// batch of the store (PreferenceStore::BeginBatch): its sets reach the save together at its end.
class Engine {
 public:
  static constexpr double kFixedStep = 0.02;

  Engine(Services services, SceneBuilder builder);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // A run is one start of the game: scene 0 is built and shown, counters at 0.
  void StartRun();
  // Unloads every scene, survivors included, as closing the game does.
  void EndRun();
  void RunFrame(double dt);

  // Asks for scene `index`; the load happens at the end of the current frame.
  void LoadScene(int index) { pendingLoad_ = index; }
  // Keeps a root object (and everything under it) alive across scene loads.
  void KeepAcrossLoads(GameObject& root);

  // The game time at which the next frame has work: now when work waits for it (first-active
  // calls, input, a scene load, a routine that ran in the last frame, whose changes per-frame
  // tickers show only in the next, a ticker that counts time); the next fixed step while a
  // fixed-rate ticker is live; else the earliest waiting routine's wake; +infinity when
  // nothing waits. A front end that sleeps while nothing changes wakes for it, so the game
  // keeps its timing however long it sleeps.
  double nextWake() const;

  std::uint64_t frameCount() const { return frame_; }
  double gameTime() const { return time_; }
  int sceneIndex() const { return loaded_ ? loaded_->index() : -1; }
  Scene* survivors() const { return survivors_.get(); }
  Scene* loadedScene() const { return loaded_.get(); }
  // Survivors first, then the loaded scene: the order of ticks and of drawing. At most two, held
  // by value, so that the walks that draw, hit-test and look up objects allocate nothing.
  class SceneOrder {
   public:
    Scene* const* begin() const { return items_.data(); }
    Scene* const* end() const { return items_.data() + count_; }

   private:
    friend class Engine;
    std::array<Scene*, 2> items_{};
    std::size_t count_ = 0;
  };
  SceneOrder scenes() const;
  GameObject* FindObject(std::string_view path) const;

  // The frame the screens are drawn on: 720 wide and this tall in reference units, 1280 (the
  // frame they are laid out on) up to kTallestFrameHeight on a tall phone; objects follow the
  // extra height by their anchors. A front end sets it from its viewport.
  float frameHeight() const { return frameHeight_; }
  float frameGrowth() const { return frameHeight_ - kReferenceHeight; }
  void SetFrameHeight(float height);
  // How far outside a control's edge a touch still reaches it, in reference units: a front end
  // sets it from what a finger misses by on its screen (0 by default: exact hits only).
  float touchSlop() const { return touchSlop_; }
  void SetTouchSlop(float slop) { touchSlop_ = slop; }

  // Input, delivered at step 3 of the next frame in arrival order.
  void QueuePress(Button& button);
  void QueueTap(float x, float y);
  void QueueText(TextInput& input, std::string utf8);
  // The element a touch at (x, y) reaches: the topmost live button, text input or blocking
  // panel under it; else, within `slop` of the point, the nearest button or input that nothing
  // blocking covers at the point (one drawn above the topmost blocking panel there).
  Component* HitTest(float x, float y, float slop = 0) const;
  // What a tap at (x, y) reaches: HitTest with the touch slop.
  Component* TapTarget(float x, float y) const { return HitTest(x, y, touchSlop_); }
  TextInput* focusedInput() const { return focused_; }
  void SetFocus(TextInput* input) { focused_ = input; }
  // Rises every time objects are destroyed, so holders of raw pointers can tell.
  std::uint64_t generation() const { return generation_; }
  // What the rules did in the frame that ran last, in order: for the feedback, the effects
  // and the vibration, never for the rules.
  const std::vector<Outcome>& outcomes() const { return outcomes_.list(); }

  PreferenceStore& store() const { return *services_.store; }
  Random& random() const { return *services_.random; }
  DebugLog& log() const { return *services_.log; }
  Advertising& ads() const { return *services_.ads; }

  // Called by GameObject and Component.
  void ActiveChanged(GameObject& object);
  void EnabledChanged(Component& component);
  void StartRoutine(Component& owner, Routine routine);
  void TreeChanged() { tickersDirty_ = true; }
  // Called by Component::Report.
  void Report(Outcome outcome) { outcomes_.Report(std::move(outcome)); }

 private:
  struct RoutineSlot {
    Component* owner;
    Routine::Handle handle;
    double wakeTime = 0;
    bool running = false;
    bool dead = false;
  };
  struct PressEvent {
    Button* button;
  };
  struct TapEvent {
    float x, y;
  };
  struct TextEvent {
    TextInput* input;
    std::string text;
  };
  struct InputEvent {
    std::uint64_t generation;
    std::variant<PressEvent, TapEvent, TextEvent> event;
  };

  void Reconcile(GameObject& object);
  void ReconcileComponent(Component& component);
  void HideForUnload(GameObject& object);
  void Forget(GameObject& object);
  void BuildAndShow(int index);
  void UnloadCurrent();
  void RebuildTickers();
  void CollectTickers(const GameObject& object);
  static bool TicksNow(const Component& component);
  void Resume(RoutineSlot& slot);
  void StopRoutines(Component& owner);
  void CompactRoutines();
  void Deliver(InputEvent& event);

  Services services_;
  SceneBuilder builder_;
  std::unique_ptr<Scene> survivors_;
  std::unique_ptr<Scene> loaded_;
  std::uint64_t frame_ = 0;
  double time_ = 0;
  double accumulator_ = 0;
  int pendingLoad_ = -1;
  std::uint64_t generation_ = 0;
  Outcomes outcomes_;
  std::vector<Component*> pendingStarts_;
  std::vector<Component*> fixedTickers_;
  std::vector<Component*> frameTickers_;
  bool tickersDirty_ = true;
  bool routineRan_ = false;  // a routine resumed in the last frame
  std::vector<std::unique_ptr<RoutineSlot>> routines_;
  std::vector<InputEvent> input_;
  std::vector<InputEvent> delivering_;
  TextInput* focused_ = nullptr;
  float frameHeight_ = kReferenceHeight;
  float touchSlop_ = 0;
};

}  // namespace turf
