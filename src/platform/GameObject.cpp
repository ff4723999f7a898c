/*
 * Keeps the tree of named objects that a scene owns, and answers where an object is drawn, whether
 * it is active and what path it has by walking up its parents at each call, so no cached result
 * can go stale. Lookups by path walk down instead. Changes to the tree or to a shown flag reach
 * the engine only once the scene is loaded; before that they just set values.
 */
#include "platform/GameObject.h"

#include "platform/Engine.h"

namespace turf {

GameObject::GameObject(std::string name, GameObject* parent, Scene* scene)
    : name_(std::move(name)), parent_(parent), scene_(scene) {}

GameObject::~GameObject() {
  // Children first, then components in reverse, so a component never outlives its children.
  children_.clear();
  while (!components_.empty()) components_.pop_back();
}

Engine& GameObject::engine() const {
  return scene_->engine();
}

namespace {

// `object`'s drawn rectangle, and in `grown` how much taller than laid out it is.
Rect Place(const GameObject& object, float frameGrowth, float& grown) {
  float parentGrown = frameGrowth;
  Rect origin{};
  // Recursion reaches the root first. Each level then anchors against its parent's growth, not the
  // frame's, so a child of a parent that did not grow gets no extra height.
  if (const GameObject* parent = object.parent()) origin = Place(*parent, frameGrowth, parentGrown);
  Rect r = Anchored(object.rect, object.anchor, parentGrown);
  r.x += origin.x;
  r.y += origin.y;
  grown = GrowthOf(object.anchor, parentGrown);
  return r;
}

}  // namespace

Rect GameObject::AbsoluteRect() const {
  float grown = 0;
  return Place(*this, engine().frameGrowth(), grown);
}

// One hidden ancestor makes the whole subtree inactive, though the objects below keep their own
// shown flags.
bool GameObject::active() const {
  for (const GameObject* o = this; o != nullptr; o = o->parent_) {
    if (!o->shown_) return false;
  }
  return true;
}

void GameObject::SetShown(bool shown) {
  if (shown_ == shown) return;
  shown_ = shown;
  if (scene_->loaded()) engine().ActiveChanged(*this);
}

GameObject* GameObject::AddChild(std::string name) {
  children_.push_back(std::make_unique<GameObject>(std::move(name), this, scene_));
  if (scene_->loaded()) engine().TreeChanged();
  return children_.back().get();
}

void GameObject::Attach(std::unique_ptr<Component> component,
                        const ComponentClassKey* const* classKeys) {
  // The owner is set before the component joins the list, so nothing that walks the list meets one
  // without its object.
  component->object_ = this;
  component->classKeys_ = classKeys;
  components_.push_back(std::move(component));
  if (scene_->loaded()) engine().TreeChanged();
}

// Every descendant holds its own scene pointer, and engine() and Path() go through it, so the
// whole subtree must change together. Ownership does not move here.
void GameObject::SetScene(Scene* scene) {
  scene_ = scene;
  for (auto& child : children_) child->SetScene(scene);
}

std::string GameObject::Path() const {
  std::string path = name_;
  for (const GameObject* p = parent_; p != nullptr; p = p->parent_) path = p->name_ + "/" + path;
  return scene_->name() + "/" + path;
}

// Takes the first child that matches at each level and never backtracks: with two children "a",
// "a/b" searches only the first. An empty path gives this object; a missing step gives null.
GameObject* GameObject::Find(std::string_view relativePath) const {
  const GameObject* current = this;
  while (!relativePath.empty() && current != nullptr) {
    const std::size_t slash = relativePath.find('/');
    const std::string_view head = relativePath.substr(0, slash);
    const GameObject* next = nullptr;
    for (const auto& child : current->children_) {
      if (child->name_ == head) {
        next = child.get();
        break;
      }
    }
    current = next;
    relativePath =
        slash == std::string_view::npos ? std::string_view{} : relativePath.substr(slash + 1);
  }
  return const_cast<GameObject*>(current);
}

GameObject* Scene::AddRoot(std::string name) {
  roots_.push_back(std::make_unique<GameObject>(std::move(name), nullptr, this));
  if (loaded_) engine_->TreeChanged();
  return roots_.back().get();
}

// The path starts at a root's name, without the scene name that Path() puts in front.
GameObject* Scene::Find(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (const auto& root : roots_) {
    if (root->name() == head) {
      return slash == std::string_view::npos ? root.get() : root->Find(path.substr(slash + 1));
    }
  }
  return nullptr;
}

}  // namespace turf
