#include "scenes/FeedbackCues.h"

#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/PreferenceStore.h"
#include "scenes/Texts.h"
#include "state/Wallet.h"

namespace turf {

void TapCue::OnCreated() {
  button_ = gameObject().Get<Button>();
  if (button_ != nullptr) {
    openColor_ = button_->color;
    openHover_ = button_->hoverColor;
    openPressed_ = button_->pressedColor;
  }
  if (caption != nullptr) openText_ = caption->color;
}

void TapCue::Follow(std::uint64_t storeRevision) {
  // The balance is read from the store and the level from its rule; while neither moved since
  // the offer was last applied, it is still right.
  const std::int32_t levelNow = level != nullptr ? *level : 0;
  if (applied_ && storeRevision == storeRevision_ && levelNow == levelSeen_) return;
  storeRevision_ = storeRevision;
  levelSeen_ = levelNow;
  Offer now = Offer::Open;
  if (level != nullptr && top != nullptr && levelNow >= *top) {
    now = Offer::Maxed;
  } else if (price != nullptr && !Wallet(store()).CanAfford(*price)) {
    now = Offer::Unaffordable;
  }
  if (applied_ && now == offer_) return;
  Apply(now);
}

void TapCue::Apply(Offer offer) {
  offer_ = offer;
  applied_ = true;
  const bool open = offer == Offer::Open;
  if (button_ != nullptr) {
    // Still pressable: a refused tap is a real tap, which the rule refuses.
    button_->color = open ? openColor_ : closedColor;
    button_->hoverColor = open ? openHover_ : closedColor;
    button_->pressedColor = open ? openPressed_ : closedColor;
  }
  if (caption == nullptr) return;
  caption->color = open ? openText_ : closedTextColor;
  switch (offer) {
    case Offer::Open:
      caption->SetText(texts::kBuy);
      break;
    case Offer::Maxed:
      caption->SetText(texts::kMax);
      break;
    case Offer::Unaffordable:
      caption->SetText(std::string(texts::kNeed) + std::to_string(price != nullptr ? *price : 0));
      break;
  }
}

}  // namespace turf
