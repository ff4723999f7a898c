#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/GameObject.h"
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
// ticks; (6) timed routines whose wait is over; (7) a requested scene load.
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

  // Input, delivered at step 3 of the next frame in arrival order.
  void QueuePress(Button& button);
  void QueueTap(float x, float y);
  void QueueText(TextInput& input, std::string utf8);
  // The element a tap at (x, y) would reach: a live button, text input or blocking panel.
  Component* HitTest(float x, float y) const;
  TextInput* focusedInput() const { return focused_; }
  void SetFocus(TextInput* input) { focused_ = input; }
  // Rises every time objects are destroyed, so holders of raw pointers can tell.
  std::uint64_t generation() const { return generation_; }
  // Rises with every button press that ran its actions, however it came (a tap, a queued
  // press, a test's call): one comparison tells a watcher of many buttons whether any was
  // pressed since it last looked.
  std::uint64_t pressesRun() const { return presses_; }
  // Rises whenever a bar's fill changes, for the same reason.
  std::uint64_t fillChanges() const { return fillChanges_; }

  PreferenceStore& store() const { return *services_.store; }
  Random& random() const { return *services_.random; }
  DebugLog& log() const { return *services_.log; }
  Advertising& ads() const { return *services_.ads; }

  // Called by GameObject and Component.
  void ActiveChanged(GameObject& object);
  void EnabledChanged(Component& component);
  void StartRoutine(Component& owner, Routine routine);
  void TreeChanged() { tickersDirty_ = true; }
  // Called by Button and FillBar.
  void PressRun() { ++presses_; }
  void FillChanged() { ++fillChanges_; }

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
  std::uint64_t presses_ = 0;
  std::uint64_t fillChanges_ = 0;
  std::vector<Component*> pendingStarts_;
  std::vector<Component*> fixedTickers_;
  std::vector<Component*> frameTickers_;
  bool tickersDirty_ = true;
  bool routineRan_ = false;  // a routine resumed in the last frame
  std::vector<std::unique_ptr<RoutineSlot>> routines_;
  std::vector<InputEvent> input_;
  std::vector<InputEvent> delivering_;
  TextInput* focused_ = nullptr;
};

}  // namespace turf
