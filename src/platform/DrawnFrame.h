#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/ElementKind.h"
#include "platform/FillBar.h"
#include "platform/Geometry.h"
#include "platform/Label.h"

namespace turf {

class Component;
class Engine;

// Where the mouse or finger is, in reference units, for the buttons' hovered and pressed looks.
struct Pointer {
  bool inside = false;
  bool down = false;
  float x = 0;
  float y = 0;
};

// Per kind of element, every field its look on screen depends on, and nothing else. A painter
// draws from these alone, so the desktop program and the browser draw the same frame, and the
// kept frame's signature takes every one of them (see ForEachField).
struct PanelLook {
  Color color;
  float cornerRadius = 0;
  std::string_view picture;
};

struct FillLook {
  float fill = 0;
  Color back;
  Color front;
  FillBar::Direction direction = FillBar::Direction::LeftToRight;
};

struct PictureLook {
  std::string_view picture;
};

// How a button looks now: decided once here, from its pressability and the pointer, so every
// painter agrees which button is under the finger.
enum class ButtonState : std::uint8_t { Normal, Hovered, Pressed, Disabled };

struct ButtonLook {
  Color color;  // the colour of its present state
  ButtonState state = ButtonState::Normal;
};

struct InputLook {
  Color color;
  Color textColor;
  float size = 0;
  std::string_view text;
  std::string_view placeholder;  // shown, faded, while the text is empty
  bool focused = false;
  bool caretShown = false;  // focused and in the lit part of the caret's blink
};

struct LabelLook {
  std::string_view text;
  float size = 0;
  Color color;
  Label::Align align = Label::Align::Center;
  // No label of a screen is bold; the feedback drawn over a frame has bold words.
  bool bold = false;
};

// Not drawn: what a front end needs to play the element's sound.
struct AudioLook {
  std::string_view clip;
  bool loop = false;
  float volume = 0;
  bool playing = false;
  int timesStarted = 0;  // rises at every start, so a front end can tell a restart
};

// One alternative per kind, in the order of ElementKind.
using ElementLook =
    std::variant<PanelLook, FillLook, PictureLook, ButtonLook, InputLook, LabelLook, AudioLook>;
static_assert(std::variant_size_v<ElementLook> == kElementKindCount);

template <ElementKind Kind>
using LookOf = std::variant_alternative_t<static_cast<std::size_t>(Kind), ElementLook>;
static_assert(std::is_same_v<LookOf<ElementKind::Panel>, PanelLook>);
static_assert(std::is_same_v<LookOf<ElementKind::Fill>, FillLook>);
static_assert(std::is_same_v<LookOf<ElementKind::Picture>, PictureLook>);
static_assert(std::is_same_v<LookOf<ElementKind::Button>, ButtonLook>);
static_assert(std::is_same_v<LookOf<ElementKind::Input>, InputLook>);
static_assert(std::is_same_v<LookOf<ElementKind::Label>, LabelLook>);
static_assert(std::is_same_v<LookOf<ElementKind::Audio>, AudioLook>);

// One element as the frame shows it.
struct DrawnItem {
  Rect rect;  // its object's rectangle, in reference units
  // Which element it is: a painter's key for what it keeps from frame to frame (laid-out
  // text). Not to be read through: painters know elements only by these descriptions.
  const Component* element = nullptr;
  // For a label, rises whenever its text changes (Label::revision()); else 0.
  std::uint64_t revision = 0;
  ElementLook look;

  ElementKind kind() const { return static_cast<ElementKind>(look.index()); }
  template <ElementKind Kind>
  const LookOf<Kind>& as() const {
    return std::get<static_cast<std::size_t>(Kind)>(look);
  }
};

// What a frame shows, in drawing order (the order of WalkDrawn), audio included. The texts and
// names are views into the elements: good until the game next runs or takes input.
struct DrawnFrame {
  // Rises whenever objects are destroyed (Engine::generation()): keys by element are void then.
  std::uint64_t generation = 0;
  std::vector<DrawnItem> items;
  // How many of the items are the engine's own elements, in the order drawn; what a front end
  // appends after them (the feedback, a focus ring) has keys in `element` that are no element
  // and are never read through.
  std::size_t elementItems = 0;
};

// Writes down the frame the engine shows now into `out` (its storage is reused).
void DescribeFrame(const Engine& engine, const Pointer& pointer, DrawnFrame& out);

// The game time at which the frame may next show something new without input: the engine's
// next wake, or the focused text field caret's next blink when that is sooner. A front end
// whose frame showed nothing new sleeps until then (or until input), however far that is.
double NextWake(const Engine& engine);

namespace detail {
template <class>
inline constexpr bool kNoSuchLook = false;
}

// Calls `field` with every field of `look` in order, each as a (const if `look` is) reference.
// The bindings name every member, so a field added to a look and not here fails to compile:
// whatever takes all the fields through here (the kept frame's signature, its test) cannot miss
// one.
template <class Look, class Field>
void ForEachField(Look& look, Field&& field) {
  using L = std::remove_const_t<Look>;
  if constexpr (std::is_same_v<L, PanelLook>) {
    auto& [color, cornerRadius, picture] = look;
    field(color), field(cornerRadius), field(picture);
  } else if constexpr (std::is_same_v<L, FillLook>) {
    auto& [fill, back, front, direction] = look;
    field(fill), field(back), field(front), field(direction);
  } else if constexpr (std::is_same_v<L, PictureLook>) {
    auto& [picture] = look;
    field(picture);
  } else if constexpr (std::is_same_v<L, ButtonLook>) {
    auto& [color, state] = look;
    field(color), field(state);
  } else if constexpr (std::is_same_v<L, InputLook>) {
    auto& [color, textColor, size, text, placeholder, focused, caretShown] = look;
    field(color), field(textColor), field(size), field(text), field(placeholder), field(focused),
        field(caretShown);
  } else if constexpr (std::is_same_v<L, LabelLook>) {
    auto& [text, size, color, align, bold] = look;
    field(text), field(size), field(color), field(align), field(bold);
  } else if constexpr (std::is_same_v<L, AudioLook>) {
    auto& [clip, loop, volume, playing, timesStarted] = look;
    field(clip), field(loop), field(volume), field(playing), field(timesStarted);
  } else {
    static_assert(detail::kNoSuchLook<L>, "a look without its field list");
  }
}

}  // namespace turf
