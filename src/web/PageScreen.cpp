/*
 * Reads the safe-area insets and the pixel ratio from the page in one call, through a small float
 * array on the stack.
 */
#include "web/PageScreen.h"

#include <emscripten.h>

namespace {

// clang-format off
// The insets are read from a hidden probe padded by env(safe-area-inset-*): the browser
// resolves env() only in styles.
EM_JS(void, turf_page_screen, (float* out), {
  let probe = document.getElementById('turf-safe-area');
  if (!probe && document.body) {
    probe = document.createElement('div');
    probe.id = 'turf-safe-area';
    probe.style.cssText = 'position:fixed;left:0;top:0;visibility:hidden;pointer-events:none;' +
        'padding:env(safe-area-inset-top) env(safe-area-inset-right) ' +
        'env(safe-area-inset-bottom) env(safe-area-inset-left)';
    // Until the body exists there is no probe and the insets read as 0; later calls find the probe
    // by its id.
    document.body.appendChild(probe);
  }
  const ratio = window.devicePixelRatio || 1;
  const s = probe ? getComputedStyle(probe) : null;
  const px = (v) => (s ? (parseFloat(v) || 0) * ratio : 0);
  HEAPF32[(out >> 2) + 0] = px(s && s.paddingTop);
  HEAPF32[(out >> 2) + 1] = px(s && s.paddingRight);
  HEAPF32[(out >> 2) + 2] = px(s && s.paddingBottom);
  HEAPF32[(out >> 2) + 3] = px(s && s.paddingLeft);
  HEAPF32[(out >> 2) + 4] = ratio;
});
// clang-format on

}  // namespace

namespace turf::web {

// Computed paddings are in CSS pixels and are multiplied by the ratio: a top inset of 47px at
// ratio 3 gives 141 canvas pixels. The array's order, top, right, bottom, left and then ratio,
// must match on both sides.
PageScreen ReadPageScreen() {
  float values[5] = {0, 0, 0, 0, 1};
  turf_page_screen(values);
  PageScreen screen;
  screen.insets = render::Insets{values[0], values[1], values[2], values[3]};
  screen.pixelsPerPoint = values[4] > 0 ? values[4] : 1;
  return screen;
}

}  // namespace turf::web
