#pragma once

#include <iosfwd>

namespace turf {
class GameSession;
}

namespace turf::app {

class Display;
class Measurer;
class SoundPlayer;

// What a script plays on: the game, the window every frame is drawn to, and optionally the
// music and the measuring mode.
struct ScriptHost {
  GameSession& session;
  Display& display;
  SoundPlayer* sound = nullptr;
  Measurer* measurer = nullptr;
};

// Plays an automation script exactly as the headless runner does, on its virtual clock at 60
// frames a second, drawing and presenting each frame. Adds `screenshot FILE` (a PNG of what
// the window shows) and, when measuring, `measure NAME`. Returns the exit status: 0 when every
// line ran, 1 when one gave an error or the window was closed.
int RunScript(ScriptHost& host, std::istream& in, std::ostream& out);

}  // namespace turf::app
