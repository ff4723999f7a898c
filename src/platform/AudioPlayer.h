#pragma once

#include <string>

#include "platform/Component.h"

namespace turf {

// Plays its clip from the moment it becomes live (enabled on an active object). The desktop
// program turns `playing` into sound; the core only keeps the state.
class AudioPlayer final : public Component {
 public:
  std::string clip;
  bool loop = true;
  float volume = 0.6f;

  bool playing() const { return playing_; }
  int timesStarted() const { return timesStarted_; }

  std::string_view TypeName() const override { return "AudioPlayer"; }
  std::optional<ElementKind> elementKind() const override { return ElementKind::Audio; }
  void DescribeFields(FieldList& f) const override {
    f.Add("clip", clip);
    f.Add("playing", playing_);
  }

 protected:
  void OnShown() override {
    playing_ = true;
    ++timesStarted_;
  }
  void OnHidden() override { playing_ = false; }

 private:
  bool playing_ = false;
  int timesStarted_ = 0;
};

}  // namespace turf
