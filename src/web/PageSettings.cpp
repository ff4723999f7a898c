/*
 * Reads both settings from the page once, at construction, and passes later changes of the sound
 * switch back to it.
 */
#include "web/PageSettings.h"

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(int, turf_settings_muted, (), { return turfPage.settings.muted() ? 1 : 0; });
// A browser without matchMedia counts as having no such preference.
EM_JS(int, turf_settings_reduced_motion, (), {
  return window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
});
EM_JS(void, turf_settings_set_muted, (int muted), { turfPage.settings.setMuted(muted !== 0); });
// clang-format on

}  // namespace

namespace turf::web {

PageSettings::PageSettings()
    : muted_(turf_settings_muted() != 0), reducedMotion_(turf_settings_reduced_motion() != 0) {}

void PageSettings::SetMuted(bool muted) {
  // Set here too, since muted() answers from the member.
  muted_ = muted;
  turf_settings_set_muted(muted ? 1 : 0);
}

}  // namespace turf::web
