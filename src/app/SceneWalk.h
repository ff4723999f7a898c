#pragma once

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Geometry.h"

namespace turf::app {

namespace detail {

template <class Visit>
void WalkObject(const GameObject& o, float originX, float originY, Visit& visit) {
  if (!o.shown()) return;
  const Rect reference{originX + o.rect.x, originY + o.rect.y, o.rect.w, o.rect.h};
  for (const auto& c : o.components()) {
    if (c->enabled()) visit(*c, reference);
  }
  for (const auto& child : o.children()) WalkObject(*child, reference.x, reference.y, visit);
}

}  // namespace detail

// What a frame shows, in drawing order: every scene in the engine's order, each root
// pre-order, hidden objects (and all below them) and disabled components skipped, an object's
// components in the order they were added. `visit(component, rect)` gets each component with
// its object's rectangle in reference units. The renderer and the frame's signature both walk
// through here, so the signature can never overlook something the renderer draws.
template <class Visit>
void WalkDrawn(const Engine& engine, Visit&& visit) {
  for (const Scene* scene : engine.scenes()) {
    for (const auto& root : scene->roots()) detail::WalkObject(*root, 0, 0, visit);
  }
}

}  // namespace turf::app
