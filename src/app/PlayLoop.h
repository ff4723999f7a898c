#pragma once

namespace turf {
class GameSession;
namespace render {
class SettingsStore;
}
}  // namespace turf

namespace turf::app {

class Display;
class SaveNotice;
class SoundPlayer;

// The game as a player plays it: real time, until the window is closed. The first frame is on
// screen before the sound device is even opened. While nothing on screen changes and no
// feedback plays, nothing is drawn or presented and the loop sleeps until the next input or
// the next routine's wake (a still screen costs next to nothing); otherwise frames are paced
// by the display's refresh.
// The top bar's sound switch starts as `settings` remember it (muted anyway with `startMuted`)
// and every tap on it is remembered there. `notice` (when given) follows the save after every
// frame and is drawn over the game.
void Play(GameSession& session, Display& display, SoundPlayer* sound,
          render::SettingsStore& settings, bool startMuted, SaveNotice* notice = nullptr);

}  // namespace turf::app
