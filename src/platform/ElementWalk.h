#pragma once

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Geometry.h"

namespace turf {

namespace detail {

// `grown`: how much taller than laid out the parent is (see Anchor).
template <class Visit>
void WalkShown(GameObject& o, float originX, float originY, float grown, Visit& visit) {
  if (!o.shown()) return;
  Rect reference = Anchored(o.rect, o.anchor, grown);
  reference.x += originX;
  reference.y += originY;
  for (const auto& c : o.components()) {
    if (!c->enabled()) continue;
    if (const auto kind = c->elementKind()) visit(*c, *kind, reference);
  }
  const float childGrown = GrowthOf(o.anchor, grown);
  for (const auto& child : o.children()) {
    WalkShown(*child, reference.x, reference.y, childGrown, visit);
  }
}

template <class Visit>
void WalkObjects(GameObject& o, Visit& visit) {
  visit(o);
  for (const auto& child : o.children()) WalkObjects(*child, visit);
}

}  // namespace detail

// What a frame shows, in drawing order: every scene in the engine's order, each root
// pre-order, hidden objects (and all below them) and disabled components skipped, an object's
// elements in the order they were added. `visit(element, kind, rect)` gets each screen element
// with its kind and its object's rectangle in reference units, anchored to the engine's frame.
// Drawing, hit testing and the description of a frame all walk through here, so they can never
// disagree on what is shown.
template <class Visit>
void WalkDrawn(const Engine& engine, Visit&& visit) {
  for (const Scene* scene : engine.scenes()) {
    for (const auto& root : scene->roots()) {
      detail::WalkShown(*root, 0, 0, engine.frameGrowth(), visit);
    }
  }
}

// Every object under `root` (itself first), pre-order, shown or hidden.
template <class Visit>
void ForEachObject(GameObject& root, Visit&& visit) {
  detail::WalkObjects(root, visit);
}

// Every object of every scene, in the engine's order, each root pre-order, shown or hidden:
// for the tools that look for elements whether or not they are on screen now.
template <class Visit>
void ForEachObject(const Engine& engine, Visit&& visit) {
  for (const Scene* scene : engine.scenes()) {
    for (const auto& root : scene->roots()) detail::WalkObjects(*root, visit);
  }
}

}  // namespace turf
