// The game in a browser page: the functions the page (page.js) calls. The page keeps the
// game's handle and passes it back, so nothing here is global.
#include <emscripten.h>

#include <random>

#include "web/WebGame.h"

using turf::web::PageInput;
using turf::web::WebGame;

extern "C" {

// Starts the game on a canvas of `width` x `height` pixels and paints its first frame. Without
// `saving` (another tab holds the save) the game would play in memory; the page starts none.
EMSCRIPTEN_KEEPALIVE WebGame* turf_start(int saving, int width, int height) {
  auto* game = new WebGame(saving != 0, std::random_device{}());
  game->Resize(width, height);
  game->Paint();
  game->Start();
  return game;
}

EMSCRIPTEN_KEEPALIVE void turf_frame(WebGame* game, double nowMs) {
  game->AnimationFrame(nowMs);
}

EMSCRIPTEN_KEEPALIVE void turf_resize(WebGame* game, int width, int height) {
  game->Wake();
  game->Resize(width, height);
  game->Paint();
}

// While `paused` (the page hidden or frozen, a phone held sideways) the game's clock stands.
EMSCRIPTEN_KEEPALIVE void turf_pause(WebGame* game, int paused) {
  game->SetPaused(paused != 0);
}

EMSCRIPTEN_KEEPALIVE int turf_pointer(WebGame* game, int event, double x, double y) {
  game->Wake();
  return game->input().Pointer(static_cast<PageInput::PointerEvent>(event), static_cast<float>(x),
                               static_cast<float>(y), game->view())
             ? 1
             : 0;
}

EMSCRIPTEN_KEEPALIVE const char* turf_text(WebGame* game, const char* typed) {
  game->Wake();
  return game->input().SetText(typed).c_str();
}

EMSCRIPTEN_KEEPALIVE void turf_enter(WebGame* game) {
  game->Wake();
  game->input().Enter();
}

EMSCRIPTEN_KEEPALIVE int turf_back(WebGame* game) {
  game->Wake();
  return game->input().Back() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void turf_flush(WebGame* game) {
  game->Flush();
}

}  // extern "C"

int main() {
  return 0;
}
