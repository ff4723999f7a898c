// In order: scenes and loading runs (build, show, unload, objects kept across loads); keeping
// components' lifecycles in line with what is live; routines and their wake-ups; tickers; queued
// input, hit testing and delivery; the next wake and RunFrame.
#include "platform/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "platform/Button.h"
#include "platform/ElementWalk.h"
#include "platform/Panel.h"
#include "platform/PreferenceStore.h"
#include "platform/TextInput.h"

namespace turf {

namespace {
// A wait of t seconds is over once game time has advanced by t less this slack, so that waits
// that add up to whole frames are not pushed a frame late by rounding.
constexpr double kWaitSlack = 1e-6;
constexpr double kStepSlack = 1e-9;
}  // namespace

Engine::Engine(Services services, SceneBuilder builder)
    : services_(services), builder_(std::move(builder)) {}

Engine::~Engine() {
  EndRun();
}

Engine::SceneOrder Engine::scenes() const {
  SceneOrder out;
  if (survivors_) out.items_[out.count_++] = survivors_.get();
  if (loaded_) out.items_[out.count_++] = loaded_.get();
  return out;
}

GameObject* Engine::FindObject(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view sceneName = path.substr(0, slash);
  if (slash == std::string_view::npos) return nullptr;
  for (Scene* scene : scenes()) {
    if (scene->name() == sceneName) return scene->Find(path.substr(slash + 1));
  }
  return nullptr;
}

void Engine::StartRun() {
  // What the scene's created and shown calls set is one action, like a frame's.
  PreferenceStore::Batch batch(services_.store);
  EndRun();
  frame_ = 0;
  time_ = 0;
  accumulator_ = 0;
  pendingLoad_ = -1;
  survivors_ = std::make_unique<Scene>(*this, -1, "Survivors");
  survivors_->loaded_ = true;
  BuildAndShow(0);
}

void Engine::EndRun() {
  PreferenceStore::Batch batch(services_.store);
  UnloadCurrent();
  if (survivors_) {
    for (auto& root : survivors_->roots_) HideForUnload(*root);
    for (auto& root : survivors_->roots_) Forget(*root);
    survivors_.reset();
  }
  input_.clear();
  pendingStarts_.clear();
  fixedTickers_.clear();
  frameTickers_.clear();
  tickersDirty_ = true;
  ++generation_;
}

void Engine::BuildAndShow(int index) {
  loaded_ = std::make_unique<Scene>(*this, index, std::string());  // the builder names it
  builder_(index, *loaded_);
  loaded_->loaded_ = true;
  tickersDirty_ = true;

  // Created calls for every component, live or not, in tree order; the roots are copied
  // because a created call may move its root to the survivors.
  std::vector<GameObject*> roots;
  for (auto& root : loaded_->roots_) roots.push_back(root.get());
  std::vector<Component*> all;
  std::function<void(GameObject&)> collect = [&](GameObject& o) {
    for (auto& c : o.components_) all.push_back(c.get());
    for (auto& child : o.children_) collect(*child);
  };
  for (GameObject* root : roots) collect(*root);
  for (Component* c : all) c->OnCreated();
  // Then shown calls for every live component; survivors already had theirs.
  for (GameObject* root : roots) Reconcile(*root);
}

void Engine::UnloadCurrent() {
  if (!loaded_) return;
  for (auto& root : loaded_->roots_) HideForUnload(*root);
  for (auto& root : loaded_->roots_) Forget(*root);
  if (focused_ != nullptr && &focused_->gameObject().scene() == loaded_.get()) focused_ = nullptr;
  loaded_.reset();
  ++generation_;
  tickersDirty_ = true;
}

void Engine::HideForUnload(GameObject& object) {
  for (auto& c : object.components_) {
    if (c->shown_) {
      c->shown_ = false;
      StopRoutines(*c);
      c->OnHidden();
    }
  }
  for (auto& child : object.children_) HideForUnload(*child);
}

void Engine::Forget(GameObject& object) {
  for (auto& c : object.components_) {
    Component* raw = c.get();
    StopRoutines(*raw);
    std::erase(pendingStarts_, raw);
  }
  for (auto& child : object.children_) Forget(*child);
  CompactRoutines();
}

void Engine::KeepAcrossLoads(GameObject& root) {
  if (root.parent() != nullptr || &root.scene() == survivors_.get()) return;
  Scene& from = root.scene();
  auto it = std::find_if(from.roots_.begin(), from.roots_.end(),
                         [&](const auto& r) { return r.get() == &root; });
  if (it == from.roots_.end()) return;
  std::unique_ptr<GameObject> owned = std::move(*it);
  from.roots_.erase(it);
  owned->SetScene(survivors_.get());
  survivors_->roots_.push_back(std::move(owned));
  tickersDirty_ = true;
}

void Engine::ActiveChanged(GameObject& object) {
  Reconcile(object);
}

void Engine::EnabledChanged(Component& component) {
  if (component.object_->scene().loaded()) ReconcileComponent(component);
}

// Walks a subtree in pre-order and brings every component's lifecycle in line with its
// liveness as found at the moment the walk reaches it: calls made along the way may show or
// hide other objects, and the walk sees that when it gets there.
void Engine::Reconcile(GameObject& object) {
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    ReconcileComponent(*object.components_[i]);
  }
  for (std::size_t i = 0; i < object.children_.size(); ++i) Reconcile(*object.children_[i]);
}

void Engine::ReconcileComponent(Component& c) {
  const bool live = c.live();
  if (live && !c.shown_) {
    c.shown_ = true;
    if (!c.started_ && !c.startPending_) {
      c.startPending_ = true;
      pendingStarts_.push_back(&c);
    }
    c.OnShown();
  } else if (!live && c.shown_) {
    c.shown_ = false;
    StopRoutines(c);
    c.OnHidden();
  }
}

void Engine::StartRoutine(Component& owner, Routine routine) {
  auto slot = std::make_unique<RoutineSlot>();
  slot->owner = &owner;
  slot->handle = routine.Release();
  routines_.push_back(std::move(slot));
  RoutineSlot& s = *routines_.back();
  Resume(s);
}

// Runs a routine up to its next wait (or its end) and schedules the wake-up.
void Engine::Resume(RoutineSlot& slot) {
  slot.running = true;
  slot.handle.resume();
  slot.running = false;
  if (slot.handle.done() || slot.dead) {
    slot.handle.destroy();
    slot.handle = {};
    slot.dead = true;
    return;
  }
  slot.wakeTime = time_ + static_cast<double>(slot.handle.promise().waitSeconds) - kWaitSlack;
}

void Engine::StopRoutines(Component& owner) {
  for (auto& slot : routines_) {
    if (slot->owner != &owner || slot->dead) continue;
    slot->dead = true;
    // A routine that hides its own object goes on to its next wait; it is destroyed there.
    if (!slot->running && slot->handle) {
      slot->handle.destroy();
      slot->handle = {};
    }
  }
}

void Engine::CompactRoutines() {
  std::erase_if(routines_, [](const auto& s) { return s->dead && !s->running && !s->handle; });
}

void Engine::RebuildTickers() {
  fixedTickers_.clear();
  frameTickers_.clear();
  for (Scene* scene : scenes()) {
    for (auto& root : scene->roots_) CollectTickers(*root);
  }
  tickersDirty_ = false;
}

void Engine::CollectTickers(const GameObject& object) {
  for (auto& c : object.components_) {
    if (c->ticks_ & kFixedTick) fixedTickers_.push_back(c.get());
    if (c->ticks_ & kFrameTick) frameTickers_.push_back(c.get());
  }
  for (auto& child : object.children_) CollectTickers(*child);
}

// Every change of liveness (an object shown or hidden, a component enabled or disabled) walks
// what it changed before the call that made it returns, so between walks a component has had a
// shown call since it last became live exactly when it is live. The ticks read that flag rather
// than walking each ticker's ancestors on every frame; debug builds check the two agree.
bool Engine::TicksNow(const Component& c) {
  assert(c.shown_ == c.live() && "a ticker's shown flag fell out of step with its liveness");
  return c.shown_;
}

void Engine::QueuePress(Button& button) {
  input_.push_back({generation_, PressEvent{&button}});
}

void Engine::QueueTap(float x, float y) {
  input_.push_back({generation_, TapEvent{x, y}});
}

void Engine::QueueText(TextInput& input, std::string utf8) {
  input_.push_back({generation_, TextEvent{&input, std::move(utf8)}});
}

void Engine::SetFrameHeight(float height) {
  frameHeight_ = std::clamp(height, kReferenceHeight, kTallestFrameHeight);
}

namespace {

// How far (x, y) lies from `r`: 0 inside.
float DistanceTo(const Rect& r, float x, float y) {
  const float dx = std::max({r.x - x, 0.0f, x - (r.x + r.w)});
  const float dy = std::max({r.y - y, 0.0f, y - (r.y + r.h)});
  return std::hypot(dx, dy);
}

}  // namespace

Component* Engine::HitTest(float x, float y, float slop) const {
  // The topmost element is the last one drawn: walk in drawing order and keep the last hit.
  // A control near the point counts only when drawn above the last blocker under it, so a
  // panel over a control keeps it out of reach there as it does under the finger.
  Component* hit = nullptr;
  Component* near = nullptr;
  float nearest = slop;
  WalkDrawn(*this, [&](Component& c, ElementKind kind, const Rect& r) {
    switch (kind) {
      case ElementKind::Button:
      case ElementKind::Input:
        if (r.Contains(x, y)) {
          hit = &c;
        } else if (slop > 0) {
          if (const float d = DistanceTo(r, x, y); d <= nearest) {
            near = &c;
            nearest = d;
          }
        }
        break;
      case ElementKind::Panel:
        if (r.Contains(x, y) && static_cast<const Panel&>(c).BlocksInput()) {
          hit = &c;
          near = nullptr;
          nearest = slop;
        }
        break;
      case ElementKind::Fill:
      case ElementKind::Picture:
      case ElementKind::Label:
      case ElementKind::Audio:
        break;  // a tap goes through them
    }
  });
  if (hit != nullptr && hit->elementKind() != ElementKind::Panel) return hit;
  return near != nullptr ? near : hit;
}

void Engine::Deliver(InputEvent& event) {
  if (event.generation != generation_) return;  // aimed at objects that are gone
  if (auto* press = std::get_if<PressEvent>(&event.event)) {
    if (press->button->live() && press->button->pressable) press->button->Press();
  } else if (auto* tap = std::get_if<TapEvent>(&event.event)) {
    if (Component* hit = TapTarget(tap->x, tap->y)) {
      switch (*hit->elementKind()) {
        case ElementKind::Button:
          if (auto& button = static_cast<Button&>(*hit); button.pressable) button.Press();
          break;
        case ElementKind::Input:
          focused_ = &static_cast<TextInput&>(*hit);
          break;
        case ElementKind::Panel:  // a blocking panel takes the tap and does nothing
        case ElementKind::Fill:
        case ElementKind::Picture:
        case ElementKind::Label:
        case ElementKind::Audio:
          break;
      }
    }
  } else if (auto* text = std::get_if<TextEvent>(&event.event)) {
    if (text->input->live()) text->input->Type(text->text);
  }
}

double Engine::nextWake() const {
  // First-active calls, input and a scene load wait only for the next frame; so does a ticker
  // list not yet rebuilt (what it will hold is not known).
  if (!pendingStarts_.empty() || !input_.empty() || pendingLoad_ >= 0 || routineRan_ ||
      tickersDirty_) {
    return time_;
  }
  double earliest = std::numeric_limits<double>::infinity();
  for (const Component* c : frameTickers_) {
    if ((c->ticks_ & kCountsTime) != 0 && TicksNow(*c)) return time_;
  }
  for (const Component* c : fixedTickers_) {
    if (TicksNow(*c)) {
      earliest = time_ + std::max(0.0, kFixedStep - kStepSlack - accumulator_);
      break;
    }
  }
  for (const auto& slot : routines_) {
    if (!slot->dead) earliest = std::min(earliest, slot->wakeTime);
  }
  return earliest;
}

void Engine::RunFrame(double dt) {
  // Every set the frame makes reaches the save in one write when it ends: a press's, a tick's
  // rule's, a routine's. So the save only ever holds what whole frames left, however the
  // game's rules order their sets and wherever the program is killed.
  PreferenceStore::Batch batch(services_.store);

  // 1. Counters, and a fresh list for what this frame's rules do.
  ++frame_;
  time_ += dt;
  outcomes_.Clear();

  // 2. First-active calls made pending before this frame began.
  if (!pendingStarts_.empty()) {
    std::vector<Component*> due;
    due.swap(pendingStarts_);
    for (Component* c : due) {
      if (c->live()) {
        c->startPending_ = false;
        c->started_ = true;
        c->OnFirstActive();
      } else {
        pendingStarts_.push_back(c);  // waits until it is live at the start of a frame
      }
    }
  }

  // 3. Input, in arrival order.
  if (!input_.empty()) {
    delivering_.swap(input_);
    for (InputEvent& e : delivering_) Deliver(e);
    delivering_.clear();
  }

  if (tickersDirty_) RebuildTickers();

  // 4. Fixed-rate ticks.
  accumulator_ += dt;
  while (accumulator_ >= kFixedStep - kStepSlack) {
    for (std::size_t i = 0; i < fixedTickers_.size(); ++i) {
      if (TicksNow(*fixedTickers_[i])) fixedTickers_[i]->FixedTick(static_cast<float>(kFixedStep));
    }
    accumulator_ -= kFixedStep;
  }

  // 5. Per-frame ticks.
  const float frameDt = static_cast<float>(dt);
  for (std::size_t i = 0; i < frameTickers_.size(); ++i) {
    if (TicksNow(*frameTickers_[i])) frameTickers_[i]->Tick(frameDt);
  }

  // 6. Timed routines whose wait is over, in the order they were started.
  const std::size_t count = routines_.size();
  bool anyDead = false;
  routineRan_ = false;
  for (std::size_t i = 0; i < count; ++i) {
    RoutineSlot& slot = *routines_[i];
    if (!slot.dead && time_ >= slot.wakeTime) {
      Resume(slot);
      routineRan_ = true;
    }
    anyDead = anyDead || slot.dead;
  }
  if (anyDead) CompactRoutines();

  // 7. A requested scene load.
  if (pendingLoad_ >= 0) {
    const int index = pendingLoad_;
    pendingLoad_ = -1;
    UnloadCurrent();
    BuildAndShow(index);
  }
}

}  // namespace turf
