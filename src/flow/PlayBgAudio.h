#pragma once

#include "platform/Component.h"

namespace turf {

// Starts the music two seconds after it starts, by enabling the audio player on its object.
class PlayBgAudio : public Component {
 public:
  static constexpr float kDelaySeconds = 2.0f;

  std::string_view TypeName() const override { return "PlayBgAudio"; }

 protected:
  void OnFirstActive() override { StartRoutine(WaitThenPlay()); }

 private:
  Routine WaitThenPlay();
};

}  // namespace turf
