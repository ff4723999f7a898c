#pragma once

#include <cstdint>
#include <string_view>

#include "platform/Component.h"

namespace turf {

class Label;

// The sound switch on the top bar: one tap mutes music and effects, the next brings them back.
// It only holds the choice and shows it; each front end plays (or not) by it and keeps it in
// its own settings, never in the game's save (render::SoundSwitchWatch).
class SoundSwitch final : public Component {
 public:
  void Toggle();
  void DescribeOperations(OperationList& ops) override {
    ops.Add("Toggle", this, &SoundSwitch::Toggle);
  }

  Label* caption = nullptr;

  bool muted() const { return muted_; }
  // The choice as the front end remembers it, set when the switch first appears.
  void SetMuted(bool muted);

  std::string_view TypeName() const override { return "SoundSwitch"; }

 protected:
  void OnCreated() override { Show(); }

 private:
  void Show();
  bool muted_ = false;
};

}  // namespace turf
