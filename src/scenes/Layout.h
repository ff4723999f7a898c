#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Button.h"
#include "platform/FillBar.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/Panel.h"
#include "platform/PictureElement.h"
#include "platform/TextInput.h"
#include "scenes/FeedbackCues.h"

// Small builders that keep the scene descriptions short: each makes one object with its
// element and layout. Rectangles are relative to the parent, in reference units, laid out on
// the 720 x 1280 frame; on a taller frame each object follows its anchor (Anchor.h).
//
// Every control is at least kSmallestControl square, so that a finger hits it (48 CSS pixels
// are 89 reference units on a 390-wide phone); +1, the control tapped most, at least
// kSmallestEarnControl (48 CSS pixels on a 320-wide phone). No text is smaller than
// kSmallestText (12 CSS pixels on a 360-wide phone).
namespace turf::layout {

inline constexpr float kSmallestControl = 90;
inline constexpr float kSmallestEarnControl = 108;
inline constexpr float kSmallestText = 24;

// The places every screen shares: the whole reference screen, the top bar across its top and
// what is left below it. An object laid out on either of these two stretches with the frame
// (the builders below anchor it so).
inline constexpr Rect kFullScreen{0, 0, kReferenceWidth, kReferenceHeight};
inline constexpr float kTopBarHeight = 136;
inline constexpr Rect kBelowTopBar{0, kTopBarHeight, kReferenceWidth,
                                   kReferenceHeight - kTopBarHeight};

// A picture by its name (scenes/Art.h), made in one place rather than at every use.
Picture PictureNamed(std::string_view name);
// A name or text for the builders below: a pointer and a length. A literal's length is known
// where it is written, so a call stores two constants (always inlined: the optimiser for size
// would otherwise call a constructor per length at each of the scenes' few hundred builder
// calls); a std::string_view made from the same literal would count its bytes at run time.
struct Chars {
  template <std::size_t N>
  [[gnu::always_inline]] constexpr Chars(const char (&literal)[N]) : data(literal), size(N - 1) {}
  [[gnu::always_inline]] constexpr Chars(std::string_view text)
      : data(text.data()), size(text.size()) {}
  Chars(const std::string& text) : data(text.data()), size(text.size()) {}
  std::string_view view() const { return {data, size}; }

  const char* data;
  std::size_t size;
};

// Lays `root` out on the whole screen, stretching with the frame.
void FillScreen(GameObject* root);
// Anchors an object (or a component's object) and hands it back, for use inside a builder call.
[[gnu::always_inline]] inline GameObject* Pin(Anchor anchor, GameObject* object) {
  object->anchor = anchor;
  return object;
}
template <class C>
[[gnu::always_inline]] inline C* Pin(Anchor anchor, C* component) {
  component->gameObject().anchor = anchor;
  return component;
}

GameObject* Node(GameObject* parent, Chars name, const Rect& rect, bool shown = true);
GameObject* MakePanel(GameObject* parent, Chars name, const Rect& rect, const Color& color,
                      bool shown = true);
Label* MakeLabel(GameObject* parent, Chars name, const Rect& rect, Chars text, float size,
                 const Color& color, Label::Align align = Label::Align::Center);
FillBar* MakeBar(GameObject* parent, Chars name, const Rect& rect, const Color& front,
                 float fill = 0.0f);
PictureElement* MakePicture(GameObject* parent, Chars name, const Rect& rect, Chars picture);
// A card that holds one block of a screen: the card colour, with rounded corners.
GameObject* MakeCard(GameObject* parent, Chars name, const Rect& rect);
// A button with a caption label as its child ("Text").
Button* MakeButton(GameObject* parent, Chars name, const Rect& rect, Chars caption, float size = 34,
                   bool shown = true);
// Marks `button` as answered by its rule's outcomes rather than a click; the cue's caption is the
// button's own.
TapCue* Cue(Button* button);

}  // namespace turf::layout
