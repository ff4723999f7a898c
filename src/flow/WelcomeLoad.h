#pragma once

#include "platform/Component.h"

namespace turf {

class FillBar;
class GameObject;

// The welcome bar: fills in ten steps of 0.2 s, then gives way to the welcome panel.
class WelcomeLoad : public Component {
 public:
  static constexpr float kStepSeconds = 0.2f;
  static constexpr float kStep = 0.1f;
  static constexpr float kFull = 1.0f;

  GameObject* welcomepanel = nullptr;
  FillBar* loadingbar = nullptr;
  float waittime = 0.0f;
  void DescribeFields(FieldList& f) const override;

  std::string_view TypeName() const override { return "WelcomeLoad"; }

 protected:
  void OnFirstActive() override { waittime = 0.0f; }
  void OnShown() override { StartRoutine(Run()); }

 private:
  Routine Run();
};

}  // namespace turf
