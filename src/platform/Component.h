#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/ComponentClass.h"
#include "platform/ElementKind.h"
#include "platform/Inspector.h"
#include "platform/Outcomes.h"
#include "platform/Routine.h"

namespace turf {

class Engine;
class GameObject;
class PreferenceStore;

// Which ticks a component takes. The engine keeps a list of ticking components so a frame
// costs only what ticks, not a walk over every object. A per-frame ticker is taken to follow
// what other work changed (a label showing the balance), so a still screen may sleep while it
// is live; one whose tick counts game time itself (a countdown) adds kCountsTime, and keeps the
// game awake while it ticks. A live fixed-rate ticker keeps it awake for its next step.
enum TickKind : std::uint8_t { kNoTicks = 0, kFixedTick = 1, kFrameTick = 2, kCountsTime = 4 };

// The base of every game component and screen element. The lifecycle calls and their order are
// the engine's (see Engine.h); a component only overrides the ones it needs.
class Component {
 public:
  explicit Component(std::uint8_t ticks = kNoTicks) : ticks_(ticks) {}
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // The name the game, the scenes and the runner know this class by ("Loading", "TopBar").
  virtual std::string_view TypeName() const = 0;
  // For the screen elements, which of the closed list it is; nothing for a game component.
  virtual std::optional<ElementKind> elementKind() const { return std::nullopt; }
  virtual void DescribeFields(FieldList&) const {}
  virtual void DescribeOperations(OperationList&) {}
  // True for the registered instance of a singleton: tools address it first.
  virtual bool IsRegisteredInstance() const { return false; }

  // A component is found as its own class only, unless its class says otherwise (see
  // ComponentClass.h).
  using FoundAs = ComponentClasses<>;
  // Whether this component is of the class with this key, or of one it is found as.
  bool IsOfClass(const ComponentClassKey* key) const;

  GameObject& gameObject() const { return *object_; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object that is shown together with all its ancestors.
  bool live() const;
  std::uint8_t ticks() const { return ticks_; }

 protected:
  virtual void OnCreated() {}
  virtual void OnShown() {}
  virtual void OnFirstActive() {}
  virtual void FixedTick(float /*step*/) {}
  virtual void Tick(float /*dt*/) {}
  virtual void OnHidden() {}

  Engine& engine() const;
  PreferenceStore& store() const;
  // Says what this rule did, once, into the frame's outcomes (see Outcomes.h).
  void Report(Outcome outcome) const;
  // Runs the routine at once up to its first wait; the engine resumes it afterwards.
  void StartRoutine(Routine routine);

 private:
  friend class Engine;
  friend class GameObject;

  GameObject* object_ = nullptr;
  const ComponentClassKey* const* classKeys_ = nullptr;  // set by GameObject::Add, null-ended
  std::uint8_t ticks_;
  bool enabled_ = true;
  bool shown_ = false;         // had a shown call since it last became live
  bool started_ = false;       // first-active call done
  bool startPending_ = false;  // waiting for its first-active call
};

}  // namespace turf
