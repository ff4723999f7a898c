/*
 * Keeps the keyboard's place among the live controls and turns a key press into a queued tap. Move
 * picks a neighbour from a fresh accessible description and stores it through Set. Press and
 * AppendRing ask Current first, which tests the held control anew, so one that is covered or
 * belongs to another generation gets neither a tap nor a ring.
 */
#include "access/KeyboardFocus.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace turf::render {

namespace {

// A white ring with a dark rim round it: the white stands out on the dark screens, the rim on
// the light pictures and the brass buttons.
constexpr Color kRingOuter{255, 255, 255, 255};
constexpr Color kRingInner{12, 10, 18, 255};

void AddBar(std::vector<DrawnItem>& out, const Component* key, Rect r, Color color) {
  DrawnItem& item = out.emplace_back();
  item.rect = r;
  item.element = key;
  item.look = PanelLook{color, 0, {}};
}

// Four bars round `r`, `width` thick, standing `gap` outside it.
void AddFrame(std::vector<DrawnItem>& out, const Component* key, const Rect& r, float gap,
              float width, Color color) {
  // The bars lie wholly outside r, and the upright ones are shorter by width at both ends so that
  // the corners are not drawn twice. With gap 4 and width 6, a control 100 wide gets bars 120
  // wide.
  const float x0 = r.x - gap - width, y0 = r.y - gap - width;
  const float w = r.w + 2 * (gap + width), h = r.h + 2 * (gap + width);
  AddBar(out, key, Rect{x0, y0, w, width}, color);
  AddBar(out, key, Rect{x0, y0 + h - width, w, width}, color);
  AddBar(out, key, Rect{x0, y0 + width, width, h - 2 * width}, color);
  AddBar(out, key, Rect{x0 + w - width, y0 + width, width, h - 2 * width}, color);
}

}  // namespace

void KeyboardFocus::Move(const Engine& engine, const DrawnFrame& frame, int step) {
  DescribeAccessibly(engine, frame, scratch_);
  const std::vector<const AccessibleItem*> controls = scratch_.Controls();
  if (controls.empty()) {
    Clear();
    return;
  }
  const Component* now = Current(engine);
  const auto at = std::find_if(controls.begin(), controls.end(),
                               [now](const AccessibleItem* c) { return c->element == now; });
  const auto count = static_cast<long>(controls.size());
  long index = 0;
  if (now == nullptr || at == controls.end()) {
    index = step > 0 ? 0 : count - 1;
  } else {
    // The remainder keeps the sign of step, so count is added before the last one: from index 0 of
    // 3, step -1 gives (0 - 1 + 3) % 3 = 2.
    index = ((at - controls.begin()) + step % count + count) % count;
  }
  Set(engine, controls[static_cast<std::size_t>(index)]->element);
}

void KeyboardFocus::Set(const Engine& engine, const Component* control) {
  control_ = control;
  generation_ = engine.generation();
}

const Component* KeyboardFocus::Current(const Engine& engine) const {
  // The generation is compared before control_ is followed, since after a change the pointer may
  // name an element that is gone.
  if (control_ == nullptr || generation_ != engine.generation()) return nullptr;
  const Rect r = control_->gameObject().AbsoluteRect();
  if (engine.HitTest(r.x + r.w / 2, r.y + r.h / 2) != control_) return nullptr;
  return control_;
}

bool KeyboardFocus::Press(Engine& engine) const {
  const Component* control = Current(engine);
  if (control == nullptr) return false;
  const Rect r = control->gameObject().AbsoluteRect();
  engine.QueueTap(r.x + r.w / 2, r.y + r.h / 2);
  return true;
}

void KeyboardFocus::AppendRing(const Engine& engine, std::vector<DrawnItem>& out) const {
  const Component* control = Current(engine);
  if (control == nullptr) return;
  const Rect r = control->gameObject().AbsoluteRect();
  AddFrame(out, control, r, kFocusRingGap, kFocusRingWidth, kRingOuter);
  // Starts where the white ring ends: white from 4 to 10 units outside the control, dark from 10
  // to 12.
  AddFrame(out, control, r, kFocusRingGap + kFocusRingWidth, 2, kRingInner);
}

}  // namespace turf::render
