/*
 * Polls the strength and redraws only when it changes.
 */
#include "scenes/StrengthGauge.h"

#include <string>

#include "platform/FillBar.h"
#include "platform/Label.h"
#include "state/GameManager.h"

namespace turf {

void StrengthGauge::Tick(float /*dt*/) {
  if (GameManager::instance == nullptr) return;
  const std::int32_t strength = GameManager::instance->preparationpoints;
  // shown_ starts at -1, so a first strength of 0 is still drawn.
  if (strength == shown_) return;
  shown_ = strength;
  if (text != nullptr) text->SetText(std::to_string(strength) + " / " + std::to_string(goal));
  // Dividing as floats keeps fractions: 12 of 48 gives 0.25.
  if (bar != nullptr) bar->SetFill(static_cast<float>(strength) / static_cast<float>(most));
}

}  // namespace turf
