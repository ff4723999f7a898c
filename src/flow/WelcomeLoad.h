#pragma once

#include "platform/Component.h"

namespace turf {

class FillBar;
class GameObject;

#define TURF_WELCOME_LOAD_FIELDS(X)             \
  X(public, GameObject*, welcomepanel, nullptr) \
  X(public, FillBar*, loadingbar, nullptr)      \
  X(public, float, waittime, 0.0f)

// The welcome bar: fills in ten steps of 0.2 s, then gives way to the welcome panel.
class WelcomeLoad : public Component {
 public:
  static constexpr float kStepSeconds = 0.2f;
  static constexpr float kStep = 0.1f;
  static constexpr float kFull = 1.0f;

  TURF_FIELDS(TURF_WELCOME_LOAD_FIELDS)

  std::string_view TypeName() const override { return "WelcomeLoad"; }

 protected:
  void OnFirstActive() override { waittime = 0.0f; }
  void OnShown() override { StartRoutine(Run()); }

 private:
  Routine Run();
};

}  // namespace turf
