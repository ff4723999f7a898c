#include "scenes/FeedbackCues.h"

#include <charconv>

#include "flow/Loading.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/PreferenceStore.h"
#include "scenes/Texts.h"
#include "state/SaveKeys.h"

namespace turf {

std::string_view TapCue::RefusalText(Offer offer) {
  return offer == Offer::Maxed ? texts::kMaxedOut : texts::kNotEnoughMoney;
}

bool TapCue::AtTop(std::string_view text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return false;
  int have = 0;
  int top = 0;
  const auto a = std::from_chars(text.data(), text.data() + slash, have);
  const auto b = std::from_chars(text.data() + slash + 1, text.data() + text.size(), top);
  return a.ec == std::errc() && b.ec == std::errc() && top > 0 && have >= top;
}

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
  // The balance is read from the store and the level from its label; while neither the store
  // nor the label changed since the offer was last applied, it is still right.
  const std::uint64_t levelRevision = level != nullptr ? level->revision() : 0;
  if (applied_ && storeRevision == storeRevision_ && levelRevision == levelRevision_) return;
  storeRevision_ = storeRevision;
  levelRevision_ = levelRevision;
  Offer now = Offer::Open;
  if (level != nullptr && AtTop(level->text())) {
    now = Offer::Maxed;
  } else if (store().GetInt(keys::kCurrentMoney) < price) {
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
    // Still pressable: a refused tap is a real tap, answered by its reason.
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
      caption->SetText(std::string(texts::kNeed) + std::to_string(price));
      break;
  }
}

void WinCue::OnHidden() {
  if (loading != nullptr && loading->active() && Loading::instance != nullptr &&
      Loading::instance->screennum == kVictoryScreen) {
    ++timesWon_;
  }
}

}  // namespace turf
