#pragma once

namespace turf {
class GameSession;
}

namespace turf::app {

class Display;
class SoundPlayer;

// The game as a player plays it: real time, until the window is closed. The first frame is on
// screen before the sound device is even opened. While nothing on screen changes and no
// feedback plays, nothing is drawn or presented and the loop sleeps until the next input or
// the next routine's wake (a still screen costs next to nothing); otherwise frames are paced
// by the display's refresh.
void Play(GameSession& session, Display& display, SoundPlayer* sound);

}  // namespace turf::app
