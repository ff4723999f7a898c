#include "web/PageInput.h"

#include <emscripten.h>

#include "platform/BackButton.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/TextInput.h"
#include "render/ElementLayout.h"

namespace {

// clang-format off
EM_JS(void, turf_field_show, (double x, double y, double w, double h, double corner,
                              double padding, int px, const char* text, int length, int limit,
                              unsigned back, unsigned fore, const char* placeholder,
                              int placeholderLength, unsigned hint), {
  const s = turfPage.utf8(HEAPU8, text, length);
  const p = turfPage.utf8(HEAPU8, placeholder, placeholderLength);
  turfPage.field.show(x, y, w, h, corner, padding, px, s, limit, back, fore, p, hint);
});
EM_JS(void, turf_field_hide, (), { turfPage.field.hide(); });
// clang-format on

unsigned Packed(turf::Color c) {
  return (static_cast<unsigned>(c.r) << 24) | (static_cast<unsigned>(c.g) << 16) |
         (static_cast<unsigned>(c.b) << 8) | c.a;
}

}  // namespace

namespace turf::web {

TextInput* PageInput::LiveFocus() const {
  TextInput* input = engine_.focusedInput();
  return input != nullptr && input->live() ? input : nullptr;
}

bool PageInput::Pointer(PointerEvent event, float x, float y, const render::Viewport& view) {
  view.ToReference(x, y, pointer_.x, pointer_.y);
  pointer_.inside = view.OnFrame(pointer_.x, pointer_.y);
  switch (event) {
    case PointerEvent::Move:
      break;
    case PointerEvent::Down:
      pointer_.down = true;
      break;
    case PointerEvent::Up: {
      pointer_.down = false;
      if (!pointer_.inside) break;
      engine_.QueueTap(pointer_.x, pointer_.y);
      // What the tap will reach when the next frame delivers it: nothing runs in between.
      Component* hit = engine_.TapTarget(pointer_.x, pointer_.y);
      if (hit == nullptr || hit->elementKind() != ElementKind::Input) return false;
      tapped_ = static_cast<TextInput*>(hit);
      tappedGeneration_ = engine_.generation();
      return true;
    }
    case PointerEvent::Cancel:
      pointer_.down = false;
      break;
    case PointerEvent::Leave:
      pointer_.down = false;
      pointer_.inside = false;  // no hover once the finger has lifted or the mouse has left
      break;
  }
  return false;
}

const std::string& PageInput::SetText(std::string_view typed) {
  TextInput* input = LiveFocus();
  // Typed between the tap on a field and the frame that gives it the focus.
  if (input == nullptr && tapped_ != nullptr && tappedGeneration_ == engine_.generation() &&
      tapped_->live()) {
    input = tapped_;
  }
  if (input == nullptr) {
    ignored_.assign(typed);  // no field to take it: the page's input keeps what it shows
    return ignored_;
  }
  // The page's input holds the whole text, composition and all; the game's field follows it.
  input->Clear();
  input->Type(typed);
  return input->text();
}

void PageInput::Enter() {
  TextInput* input = LiveFocus();
  if (input != nullptr && input->confirm != nullptr) engine_.QueuePress(*input->confirm);
}

bool PageInput::Back() {
  return AnswerBack(engine_) != BackAnswer::MayLeave;
}

void PageInput::SyncField(const render::Viewport& view) {
  const TextInput* input = LiveFocus();
  if (input != nullptr) {
    // Only while the field is on top: a panel shown over it (the welcome over the name entry)
    // must not have the page's input floating above it.
    const Rect r = input->gameObject().AbsoluteRect();
    if (engine_.HitTest(r.x + r.w / 2, r.y + r.h / 2) != input) input = nullptr;
  }
  if (input == nullptr) {
    if (shown_ != nullptr) turf_field_hide();
    shown_ = nullptr;
    return;
  }
  const Rect at = view.ToPixels(input->gameObject().AbsoluteRect());
  if (input == shown_ && at.x == shownAt_.x && at.y == shownAt_.y && at.w == shownAt_.w &&
      at.h == shownAt_.h && view.scale == shownScale_) {
    return;
  }
  shown_ = input;
  shownAt_ = at;
  shownScale_ = view.scale;
  const std::string& text = input->text();
  turf_field_show(at.x, at.y, at.w, at.h, render::kInputCorner * view.scale,
                  render::kInputPadding * view.scale, render::PixelSize(input->size, view.scale),
                  text.data(), static_cast<int>(text.size()), static_cast<int>(input->limit),
                  Packed(input->color), Packed(input->textColor), input->placeholder.data(),
                  static_cast<int>(input->placeholder.size()),
                  Packed(render::PlaceholderColor(input->textColor)));
}

}  // namespace turf::web
