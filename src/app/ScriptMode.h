#pragma once

#include <iosfwd>

namespace turf {
class GameSession;
namespace render {
class SettingsStore;
}
}  // namespace turf

namespace turf::app {

class Display;
class Measurer;
class SaveNotice;
class SoundPlayer;

// What a script plays on: the game, the window every frame is drawn to, and optionally the
// music and the measuring mode.
struct ScriptHost {
  GameSession& session;
  Display& display;
  SoundPlayer* sound = nullptr;
  // Where the sound switch's choice is kept; none: the switch is followed but not remembered.
  render::SettingsStore* settings = nullptr;
  bool startMuted = false;
  Measurer* measurer = nullptr;
  // Follows the save and is drawn over every frame, as in play.
  SaveNotice* notice = nullptr;
};

// Plays an automation script exactly as the headless runner does, on its virtual clock at 60
// frames a second, drawing and presenting each frame. Adds `screenshot FILE` (a PNG of what
// the window shows) and, when measuring, `measure NAME`. Returns the exit status: 0 when every
// line ran, 1 when one gave an error or the window was closed.
int RunScript(ScriptHost& host, std::istream& in, std::ostream& out);

}  // namespace turf::app
