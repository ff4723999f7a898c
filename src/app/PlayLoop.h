#pragma once

namespace turf {
class GameSession;
}

namespace turf::app {

class Display;
class MusicPlayer;

// The game as a player plays it: real time, frames paced by the display's refresh, until the
// window is closed. The first frame is on screen before the sound device is even opened.
void Play(GameSession& session, Display& display, MusicPlayer* music);

}  // namespace turf::app
