#pragma once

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

// Lays `root` out on the whole screen, stretching with the frame.
void FillScreen(GameObject* root);
// Anchors an object (or a component's object) and hands it back, for use inside a builder call.
inline GameObject* Pin(Anchor anchor, GameObject* object) {
  object->anchor = anchor;
  return object;
}
template <class C>
C* Pin(Anchor anchor, C* component) {
  component->gameObject().anchor = anchor;
  return component;
}

GameObject* Node(GameObject* parent, std::string name, Rect rect, bool shown = true);
GameObject* MakePanel(GameObject* parent, std::string name, Rect rect, Color color,
                      bool shown = true);
Label* MakeLabel(GameObject* parent, std::string name, Rect rect, std::string_view text, float size,
                 Color color, Label::Align align = Label::Align::Center);
FillBar* MakeBar(GameObject* parent, std::string name, Rect rect, Color front, float fill = 0.0f);
PictureElement* MakePicture(GameObject* parent, std::string name, Rect rect,
                            std::string_view picture);
// A card that holds one block of a screen: the card colour, with rounded corners.
GameObject* MakeCard(GameObject* parent, std::string_view name, Rect rect);
// A button with a caption label as its child ("Text").
Button* MakeButton(GameObject* parent, std::string name, Rect rect, std::string_view caption,
                   float size = 34, bool shown = true);
// Marks `button` as answered by its rule's outcomes rather than a click; the cue's caption is the
// button's own.
TapCue* Cue(Button* button);

}  // namespace turf::layout
