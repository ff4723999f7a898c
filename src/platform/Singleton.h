#pragma once

#include "platform/Component.h"

namespace turf {

// A component the rest of the game reaches through its class, as `T::instance`. The first one
// created registers itself; a later one neither replaces it nor is ever registered, and the
// registered one gives up the place only when it is destroyed. Tools address it first.
template <class T>
class Singleton : public Component {
 public:
  static inline T* instance = nullptr;

  using Component::Component;
  ~Singleton() override {
    if (instance == this) instance = nullptr;
  }
  bool IsRegisteredInstance() const override { return instance == this; }

 protected:
  // Called when the component's object is created.
  void Register() {
    if (instance == nullptr) instance = static_cast<T*>(this);
  }
};

}  // namespace turf
