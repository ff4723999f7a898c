/*
 * Passes a component's requests through its object to the engine, which runs lifecycles and
 * routines and collects outcomes, so the component must belong to an object first.
 */
#include "platform/Component.h"

#include <utility>

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace turf {

void Component::SetEnabled(bool enabled) {
  // Setting the same value again stops here, so the engine reconciles lifecycles only on a real
  // change.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  object_->engine().EnabledChanged(*this);
}

bool Component::IsOfClass(const ComponentClassKey* key) const {
  // The list is null until GameObject::Add sets it, and then no key matches.
  for (const ComponentClassKey* const* k = classKeys_; k != nullptr && *k != nullptr; ++k) {
    if (*k == key) return true;
  }
  return false;
}

bool Component::live() const {
  return enabled_ && object_->active();
}

Engine& Component::engine() const {
  return object_->engine();
}

PreferenceStore& Component::store() const {
  return object_->engine().store();
}

void Component::Report(Outcome outcome) const {
  object_->engine().Report(std::move(outcome));
}

void Component::StartRoutine(Routine routine) {
  object_->engine().StartRoutine(*this, std::move(routine));
}

}  // namespace turf
