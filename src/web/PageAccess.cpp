#include "web/PageAccess.h"

#include <emscripten.h>

#include <cmath>
#include <cstdint>

#include "platform/Engine.h"
#include "web/PageInput.h"
#include "web/WebGame.h"

namespace {

// clang-format off
EM_JS(void, turf_access_begin, (const void* game, int count, int all), {
  turfPage.access.begin(game, count, all !== 0);
});
// Every number an item takes is a small integer (its box in sixteenths of a canvas pixel, its
// element's address as its key), which the engine passes on unboxed: a double would be a new
// heap object each.
EM_JS(void, turf_access_item, (int index, int role, const char* name, int length, int x, int y,
                               int w, int h, int pressable, int key), {
  turfPage.access.item(index, role, turfPage.utf8(HEAPU8, name, length), x, y, w, h,
                       pressable !== 0, key);
});
EM_JS(void, turf_access_end, (), { turfPage.access.end(); });
EM_JS(void, turf_access_say, (int balance, const char* text, int length), {
  turfPage.access.say(balance !== 0, turfPage.utf8(HEAPU8, text, length));
});
// clang-format on

int Sixteenths(float v) {
  return static_cast<int>(std::lround(v * 16.0f));
}

bool SameView(const turf::render::Viewport& a, const turf::render::Viewport& b) {
  return a.scale == b.scale && a.offsetX == b.offsetX && a.offsetY == b.offsetY &&
         a.pixelWidth == b.pixelWidth && a.pixelHeight == b.pixelHeight;
}

}  // namespace

namespace turf::web {

void PageAccess::Update(const Engine& engine, const DrawnFrame& frame, const render::Viewport& view,
                        render::Announcer& announcer) {
  render::DescribeAccessibly(engine, frame, next_);
  announcer.Update(engine, next_, said_);
  for (const render::Announcement& a : said_) {
    turf_access_say(a.balance ? 1 : 0, a.text.data(), static_cast<int>(a.text.size()));
  }
  if (sent_ && next_ == shown_ && SameView(view, view_)) return;
  // Only the items that differ from the ones shown at the same place in the list go to the
  // page (all of them when the view moved): a battle's frame changes a count or two, and each
  // item sent is a string and four boxed numbers for the page's collector.
  const bool all = !sent_ || !SameView(view, view_);
  std::swap(shown_, next_);
  view_ = view;
  sent_ = true;
  turf_access_begin(&game_, static_cast<int>(shown_.items.size()), all ? 1 : 0);
  for (std::size_t i = 0; i < shown_.items.size(); ++i) {
    const render::AccessibleItem& item = shown_.items[i];
    if (!all && i < next_.items.size() && item == next_.items[i]) continue;
    const Rect at = view.ToPixels(item.rect);
    turf_access_item(static_cast<int>(i), static_cast<int>(item.role), item.name.data(),
                     static_cast<int>(item.name.size()), Sixteenths(at.x), Sixteenths(at.y),
                     Sixteenths(at.w), Sixteenths(at.h), item.pressable ? 1 : 0,
                     static_cast<int>(reinterpret_cast<std::uintptr_t>(item.element)));
  }
  turf_access_end();
}

void PageAccess::AppendRing(const Engine& engine, DrawnFrame& frame) const {
  focus_.AppendRing(engine, frame.items);
}

void PageAccess::Focus(const Engine& engine, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= shown_.items.size() ||
      shown_.generation != engine.generation()) {
    focus_.Clear();
    return;
  }
  focus_.Set(engine, shown_.items[static_cast<std::size_t>(index)].element);
}

bool PageAccess::Press(int index, PageInput& input, const render::Viewport& view) {
  if (index < 0 || static_cast<std::size_t>(index) >= shown_.items.size()) return false;
  const Rect at = view.ToPixels(shown_.items[static_cast<std::size_t>(index)].rect);
  const float x = at.x + at.w / 2, y = at.y + at.h / 2;
  input.Pointer(PageInput::PointerEvent::Down, x, y, view);
  const bool field = input.Pointer(PageInput::PointerEvent::Up, x, y, view);
  input.Pointer(PageInput::PointerEvent::Leave, x, y, view);
  return field;
}

}  // namespace turf::web

// The page's calls, beside the others of turf_web_main.cpp.
extern "C" {

EMSCRIPTEN_KEEPALIVE void turf_access_focus(turf::web::WebGame* game, int index) {
  game->Wake();
  game->access().Focus(game->engine(), index);
}

EMSCRIPTEN_KEEPALIVE int turf_access_press(turf::web::WebGame* game, int index) {
  game->Wake();
  return game->access().Press(index, game->input(), game->view()) ? 1 : 0;
}

}  // extern "C"
