#pragma once

#include "platform/Component.h"

namespace turf {

// The splash scene's timer: two seconds after it starts, the gameplay scene loads.
class Splash : public Component {
 public:
  static constexpr float kSeconds = 2.0f;
  static constexpr int kGameplayScene = 1;

  std::string_view TypeName() const override { return "Splash"; }

 protected:
  void OnFirstActive() override { StartRoutine(WaitThenLoad()); }

 private:
  Routine WaitThenLoad();
};

}  // namespace turf
