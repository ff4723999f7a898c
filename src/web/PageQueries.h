#pragma once

#include <sstream>
#include <string>
#include <string_view>

#include "tools/script/ScriptRunner.h"

namespace turf {
class GameSession;
}

namespace turf::web {

// The page's automation, window.turf.query(command): the headless runner's commands that only
// look (get, dump, store, state, log), answered by the runner itself as a JSON array of the
// objects it would write as lines. Commands that would play (frames, tap, press, type, call,
// wait, restart) are refused: in the page the player's own input and clock drive the game, and
// a test aims its real touches with what these answers tell.
class PageQueries {
 public:
  explicit PageQueries(GameSession& session) : runner_(session, out_) {}

  // The answer as JSON text: an array of objects.
  const std::string& Answer(std::string_view command);

 private:
  std::ostringstream out_;
  ScriptRunner runner_;
  std::string answer_;
};

}  // namespace turf::web
