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
// element and layout. Rectangles are relative to the parent, in reference units.
namespace turf::layout {

// The places every screen shares: the whole reference screen, the top bar across its top and
// what is left below it.
inline constexpr Rect kFullScreen{0, 0, kReferenceWidth, kReferenceHeight};
inline constexpr float kTopBarHeight = 110;
inline constexpr Rect kBelowTopBar{0, kTopBarHeight, kReferenceWidth,
                                   kReferenceHeight - kTopBarHeight};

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
