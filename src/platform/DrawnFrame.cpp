/*
 * Turns the engine's present state into a flat list of looks that painters draw from, and works
 * out when that list may next change without input. DescribeFrame finds the hovered element once,
 * then walks the shown elements in drawing order and fills one item for each. NextWake uses the
 * same caret timing, so a sleeping front end wakes as the caret flips.
 */
#include "platform/DrawnFrame.h"

#include <algorithm>
#include <cmath>

#include "platform/AudioPlayer.h"
#include "platform/Button.h"
#include "platform/ElementWalk.h"
#include "platform/Engine.h"
#include "platform/Panel.h"
#include "platform/PictureElement.h"
#include "platform/TextInput.h"

namespace turf {

namespace {

// The caret is lit for this share of every second of game time, so a given frame always shows
// it the same way.
constexpr double kCaretLitShare = 0.6;

// Being disabled wins over the pointer, and `down` matters only for the hovered button: a press
// held elsewhere leaves this one normal.
ButtonLook LookOfButton(const Button& button, const Component* hovered, bool down) {
  if (!button.pressable) return {button.disabledColor, ButtonState::Disabled};
  if (hovered != &button) return {button.color, ButtonState::Normal};
  return down ? ButtonLook{button.pressedColor, ButtonState::Pressed}
              : ButtonLook{button.hoverColor, ButtonState::Hovered};
}

}  // namespace

void DescribeFrame(const Engine& engine, const Pointer& pointer, DrawnFrame& out) {
  out.generation = engine.generation();
  out.items.clear();
  // A blocking panel drawn over a button is the hit itself, so the button beneath it does not look
  // hovered.
  const Component* hovered = pointer.inside ? engine.HitTest(pointer.x, pointer.y) : nullptr;
  // Only the fraction of the second counts: at 12.3 s it is 0.3 and the caret is lit, at 12.7 s it
  // is 0.7 and the caret is dark.
  const bool caretLit = std::fmod(engine.gameTime(), 1.0) < kCaretLitShare;
  WalkDrawn(engine, [&](const Component& c, ElementKind kind, const Rect& rect) {
    DrawnItem& item = out.items.emplace_back();
    item.rect = rect;
    item.element = &c;
    switch (kind) {
      case ElementKind::Panel: {
        const auto& panel = static_cast<const Panel&>(c);
        item.look = PanelLook{panel.color, panel.cornerRadius, panel.picture.name};
        break;
      }
      case ElementKind::Fill: {
        const auto& bar = static_cast<const FillBar&>(c);
        item.look = FillLook{bar.fill(), bar.back, bar.front, bar.direction};
        break;
      }
      case ElementKind::Picture: {
        const auto& picture = static_cast<const PictureElement&>(c);
        item.look = PictureLook{picture.picture.name};
        break;
      }
      case ElementKind::Button:
        item.look = LookOfButton(static_cast<const Button&>(c), hovered, pointer.down);
        break;
      case ElementKind::Input: {
        const auto& input = static_cast<const TextInput&>(c);
        const bool focused = engine.focusedInput() == &input && input.live();
        item.look = InputLook{input.color,       input.textColor, input.size,         input.text(),
                              input.placeholder, focused,         focused && caretLit};
        break;
      }
      case ElementKind::Label: {
        const auto& label = static_cast<const Label&>(c);
        item.revision = label.revision();
        item.look = LabelLook{label.text(), label.size, label.color, label.align, false};
        break;
      }
      case ElementKind::Audio: {
        const auto& audio = static_cast<const AudioPlayer&>(c);
        item.look =
            AudioLook{audio.clip, audio.loop, audio.volume, audio.playing(), audio.timesStarted()};
        break;
      }
    }
  });
  out.elementItems = out.items.size();
}

double NextWake(const Engine& engine) {
  const double wake = engine.nextWake();
  const TextInput* input = engine.focusedInput();
  // A focused field that is not live draws no caret, so the engine's own wake stands.
  if (input == nullptr || !input->live()) return wake;
  const double now = engine.gameTime();
  const double phase = std::fmod(now, 1.0);
  // `now - phase` is the start of the present second. At 12.3 s the next flip is at 12.6, when the
  // caret goes dark; at 12.7 s it is at 13.0, when it lights again.
  const double blink = now - phase + (phase < kCaretLitShare ? kCaretLitShare : 1.0);
  return std::min(wake, blink);
}

}  // namespace turf
