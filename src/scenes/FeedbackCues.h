#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Geometry.h"
#include "platform/PreferenceStore.h"

namespace turf {

class Button;
class FillBar;
class GameObject;
class Label;

// What a tap on the button beside it means to the player, for the feedback only: whether its
// answer is its rule's (a button without a cue answers with a click), the bars its answer
// moves, and the look and caption of a Buy that cannot be paid or is at the top. The caption
// reads the price, the level and the top from the rule's own values, never from what a label
// shows. The game's rules never read it.
class TapCue final : public Component {
 public:
  // Whether a purchase can be made now: what the caption and the look say.
  enum class Offer : std::uint8_t { Open, Unaffordable, Maxed };

  // Purchases: the rule's price of one step, its level (or count) and the level's top, and
  // the button's caption, kept as "Buy", "MAX" or "Need $45".
  const std::int32_t* price = nullptr;
  const std::int32_t* level = nullptr;
  const std::int32_t* top = nullptr;
  Label* caption = nullptr;
  // The battle meter and the bar under the percentage, which pulse on each hit.
  const FillBar* bar = nullptr;
  const FillBar* percentBar = nullptr;
  // The look of a Buy that cannot be made now: dim, and flat when hovered or pressed.
  Color closedColor{52, 46, 60, 255};
  Color closedTextColor{170, 162, 156, 255};

  Offer offer() const { return offer_; }

  // A purchase's look and caption follow the balance and its level: called each frame by its
  // panel's OfferFollower with the store's revision, it does its work only when that or the
  // level changed.
  void Follow(std::uint64_t storeRevision);

  std::string_view TypeName() const override { return "TapCue"; }

 protected:
  void OnCreated() override;

 private:
  void Apply(Offer offer);

  Offer offer_ = Offer::Open;
  bool applied_ = false;
  // What the offer was last worked out from: it can change only when one of these moved.
  std::uint64_t storeRevision_ = 0;
  std::int32_t levelSeen_ = 0;
  Button* button_ = nullptr;
  Color openColor_{}, openHover_{}, openPressed_{}, openText_{};
};

// Keeps the purchase cues of one panel following the balance: one ticker for the panel
// rather than one per Buy, so the many buttons of hidden panels cost a frame nothing.
class OfferFollower : public Component {
 public:
  std::vector<TapCue*> cues;

  OfferFollower() : Component(kFrameTick) {}
  std::string_view TypeName() const override { return "OfferFollower"; }

 protected:
  void Tick(float /*dt*/) override {
    const std::uint64_t revision = store().revision();
    for (TapCue* cue : cues) cue->Follow(revision);
  }
};

}  // namespace turf
