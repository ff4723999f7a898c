// The floor the browser build's figures are held against: the least an emscripten C++ page can
// be that draws a rectangle and a line of text on a canvas (same compiler, same page sizes).
// Still, it paints once and sleeps; with ?animate it paints its rectangle and text again at
// every animation frame, the count of taps in its text, as a busy game screen would.
#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

// clang-format off
EM_JS(void, floor_paint, (), {
  const c = document.getElementById('floor');
  const g = c.getContext('2d', { alpha: false });
  if (c.width !== c.clientWidth * devicePixelRatio) {
    c.width = c.clientWidth * devicePixelRatio;
    c.height = c.clientHeight * devicePixelRatio;
    g.fillStyle = '#203040';
    g.fillRect(0, 0, c.width, c.height);
  }
  // The rectangle and the line above it, painted again over their own box only.
  g.fillStyle = '#203040';
  g.fillRect(c.width / 4, c.height / 3 - c.height / 15, c.width / 2, c.height / 15 + c.height / 6);
  g.fillStyle = '#e0c040';
  g.fillRect(c.width / 4, c.height / 3, c.width / 2, c.height / 6);
  g.fillStyle = '#ffffff';
  g.font = `${Math.round(c.height / 30)}px sans-serif`;
  g.fillText(`Taps: ${Module.taps || 0}`, c.width / 4, c.height / 3 - 20);
  if (!performance.getEntriesByName('first-frame').length) performance.mark('first-frame');
});
EM_JS(int, floor_animates, (), { return new URLSearchParams(location.search).has('animate') ? 1 : 0; });
EM_JS(void, floor_listen, (), {
  document.getElementById('floor').addEventListener('pointerdown', () => { Module.taps = (Module.taps || 0) + 1; });
});
// clang-format on

EM_BOOL Frame(double /*now*/, void* /*data*/) {
  floor_paint();
  return EM_TRUE;
}

}  // namespace

int main() {
  floor_listen();
  if (floor_animates()) {
    emscripten_request_animation_frame_loop(&Frame, nullptr);
  } else {
    floor_paint();
  }
  return 0;
}
