/*
 * Waits out the delay, then enables the player; an object without one stays silent.
 */
#include "flow/PlayBgAudio.h"

#include "platform/AudioPlayer.h"
#include "platform/GameObject.h"

namespace turf {

Routine PlayBgAudio::WaitThenPlay() {
  co_await WaitSeconds{kDelaySeconds};
  if (auto* player = gameObject().Get<AudioPlayer>()) player->SetEnabled(true);
}

}  // namespace turf
