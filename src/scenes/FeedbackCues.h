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

// What a tap on the button beside it means to the player, for the feedback only: the sound
// it makes, the "+1" that rises from it, the look and caption of a Buy that cannot be paid or
// is at the top, and the reason a refused purchase gives. The game's rules never read it; the
// front ends' feedback does, so no painter needs to know which control does what.
class TapCue : public Component {
 public:
  enum class Kind : std::uint8_t { Earn, Purchase, Reinforce, Hit };
  // Whether a purchase can be made now: what the caption and the look say.
  enum class Offer : std::uint8_t { Open, Unaffordable, Maxed };

  // Fixed when the cue is made.
  const Kind kind;
  // Changes when a tap was granted: for earning and purchases, the balance on the top bar.
  const Label* granted = nullptr;
  // Purchases: the price of one step, the label that shows the level ("2/6", "1/2") and the
  // button's caption, kept as "Buy", "MAX" or "Need $45".
  std::int32_t price = 0;
  const Label* level = nullptr;
  Label* caption = nullptr;
  // The bar a tap moves: a purchase's level bar, drawn easing to its new fill, or the battle
  // meter, which pulses on each hit together with `level`, there the percentage.
  const FillBar* bar = nullptr;
  // A hit: the bar under the percentage, which pulses with it.
  const FillBar* percentBar = nullptr;
  // The look of a Buy that cannot be made now: dim, and flat when hovered or pressed.
  Color closedColor{52, 46, 60, 255};
  Color closedTextColor{170, 162, 156, 255};

  explicit TapCue(Kind k) : kind(k) {}

  Offer offer() const { return offer_; }
  // What a refused tap says near the control, given the offer when it was refused.
  static std::string_view RefusalText(Offer offer);
  // Whether a level label such as "6/6" or "2/2" stands at its top.
  static bool AtTop(std::string_view levelText);

  // A purchase's look and caption follow the balance and its level: called each frame by its
  // panel's OfferFollower with the store's revision, it does its work only when that or the
  // level label changed.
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
  std::uint64_t levelRevision_ = 0;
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

// Marks the click battle's panel: counts the battles won on it, told at the moment a battle
// ends from how its panel is left: hidden while the loading screen (`loading`) runs towards the
// victory panel, where a loss shows the battle-lost panel instead. The feedback answers a win
// there and then, with the fanfare and "Won!" over the loading screen, not when the victory
// panel opens a loading run later.
class WinCue : public Component {
 public:
  const GameObject* loading = nullptr;

  int timesWon() const { return timesWon_; }
  std::string_view TypeName() const override { return "WinCue"; }

 protected:
  void OnHidden() override;

 private:
  int timesWon_ = 0;
};

// Marks a panel whose showing the player should hear: the battle-lost panel.
class ShowCue : public Component {
 public:
  enum class Kind : std::uint8_t { Victory, Defeat };
  Kind kind = Kind::Victory;

  int timesShown() const { return timesShown_; }
  std::string_view TypeName() const override { return "ShowCue"; }

 protected:
  void OnShown() override { ++timesShown_; }

 private:
  int timesShown_ = 0;
};

}  // namespace turf
