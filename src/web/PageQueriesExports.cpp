// The page's automation for tests: the runner's read-only queries over a running game. Linked
// only into the module the page loads when a test asks for it (turf-empire-queries), so the
// player's download carries neither the runner nor its JSON.
#include <emscripten.h>

#include "web/PageQueries.h"
#include "web/WebGame.h"

using turf::web::PageQueries;
using turf::web::WebGame;

extern "C" {

// The queries over `game`; the page keeps the handle as it keeps the game's.
EMSCRIPTEN_KEEPALIVE PageQueries* turf_queries_open(WebGame* game) {
  return new PageQueries(game->session());
}

EMSCRIPTEN_KEEPALIVE const char* turf_query(PageQueries* queries, const char* command) {
  return queries->Answer(command).c_str();
}

}  // extern "C"
