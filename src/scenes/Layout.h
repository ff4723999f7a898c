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

GameObject* Node(GameObject* parent, std::string name, Rect rect, bool shown = true);
GameObject* MakePanel(GameObject* parent, std::string name, Rect rect, Color color,
                      bool shown = true);
Label* MakeLabel(GameObject* parent, std::string name, Rect rect, std::string_view text, float size,
                 Color color, Label::Align align = Label::Align::Center);
FillBar* MakeBar(GameObject* parent, std::string name, Rect rect, Color front, float fill = 0.0f);
PictureElement* MakePicture(GameObject* parent, std::string name, Rect rect,
                            std::string_view picture);
// A button with a caption label as its child ("Text").
Button* MakeButton(GameObject* parent, std::string name, Rect rect, std::string_view caption,
                   float size = 34, bool shown = true);
// Tells the feedback what a tap on `button` means; the cue's caption is the button's own.
TapCue* Cue(Button* button, TapCue::Kind kind, const Label* granted = nullptr);

}  // namespace turf::layout
