#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Anchor.h"
#include "platform/Component.h"
#include "platform/Geometry.h"

namespace turf {

class Button;
class Engine;
class Scene;

// A named node of a scene: components in the order they were added, children in order
// (a later sibling is drawn above an earlier one) and its own shown flag.
class GameObject {
 public:
  GameObject(std::string name, GameObject* parent, Scene* scene);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  GameObject* parent() const { return parent_; }
  Scene& scene() const { return *scene_; }
  Engine& engine() const;

  // Layout relative to the parent, in reference-frame units, as on the 720 x 1280 frame.
  Rect rect;
  // How it follows its parent on a taller frame (Engine::frameHeight()).
  Anchor anchor = Anchor::Top;
  // Where it is drawn on the engine's frame: its rectangle at its parent's origin, anchored.
  Rect AbsoluteRect() const;

  bool shown() const { return shown_; }
  bool active() const;
  // Shows or hides this object; lifecycle calls follow at once once its scene is loaded.
  void SetShown(bool shown);

  // Objects and components are added while their scene is built: the lifecycle walks, and
  // with them the ticks, know only what was there when the scene was shown.
  GameObject* AddChild(std::string name);
  template <class T, class... Args>
  T* Add(Args&&... args) {
    // Owned as a Component from the start: an owner of the final class would have each call
    // site carry that class's own destructor.
    T* raw = new T(std::forward<Args>(args)...);
    Attach(std::unique_ptr<Component>(raw), kClassKeys<T>.data());
    return raw;
  }
  // The first component of class T or of a class derived from it.
  template <class T>
  T* Get() const {
    static_assert(kLookedUpSoundly<T>, "a class looked up must be final or found as itself");
    for (const auto& c : components_) {
      if (c->IsOfClass(&kComponentClassKey<T>)) return static_cast<T*>(c.get());
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // "Scene/Parent/Child": unique within a scene by construction of the scenes.
  std::string Path() const;
  // A descendant by a relative path such as "TopBar/backBtn".
  GameObject* Find(std::string_view relativePath) const;

 private:
  friend class Engine;
  friend class Scene;
  void Attach(std::unique_ptr<Component> component, const ComponentClassKey* const* classKeys);
  void SetScene(Scene* scene);

  std::string name_;
  GameObject* parent_;
  Scene* scene_;
  bool shown_ = true;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
};

// A tree of root objects, built by the game's scene builder, which also names it; survivors of
// scene loads live in a scene of their own.
class Scene {
 public:
  Scene(Engine& engine, int index, std::string name)
      : engine_(&engine), index_(index), name_(std::move(name)) {}
  GameObject* AddRoot(std::string name);

  Engine& engine() const { return *engine_; }
  int index() const { return index_; }
  const std::string& name() const { return name_; }
  // The first part of its objects' paths ("Scene/Parent/Child").
  void SetName(std::string name) { name_ = std::move(name); }
  bool loaded() const { return loaded_; }
  // The buttons that the back key (Escape, Android's back, the browser's back) presses, the
  // first of them that is live and pressable: the scene's own back button, and the controls
  // that stand in for it where it is hidden (a dialog's "Not now"). Front ends find them
  // through these marks, as Enter finds an input's confirm.
  const std::vector<Button*>& backButtons() const { return backButtons_; }
  void AddBackButton(Button* button) { backButtons_.push_back(button); }
  // The screen from which the back key may leave the game, while it is on top; null when the
  // scene has none.
  const GameObject* home() const { return home_; }
  void SetHome(const GameObject* home) { home_ = home; }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  GameObject* Find(std::string_view path) const;

 private:
  friend class Engine;
  Engine* engine_;
  int index_;
  std::string name_;
  bool loaded_ = false;  // building a scene assigns values without lifecycle calls
  std::vector<Button*> backButtons_;
  const GameObject* home_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace turf
