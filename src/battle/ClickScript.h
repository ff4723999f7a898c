#pragma once

#include <cstdint>

#include "platform/Component.h"

namespace turf {

class FillBar;
class GameObject;
class Label;

// The click battle: taps fill a meter that starts at the battle strength, a drain pulls it
// down once the player pauses, and when the countdown runs out a meter of 50 or more wins.
// It sits on the battle panel, so it starts afresh at every showing and its tick stops while
// the panel is hidden.
class ClickScript : public Component {
 public:
  static constexpr float kWinningMeter = 50.0f;
  static constexpr float kBattleSeconds = 10.0f;
  // The percentage label and the points bar measure the meter against a fixed 100.
  static constexpr float kFullScale = 100.0f;
  static constexpr std::int32_t kVictoryPanelIndex = 4;
  static constexpr std::int32_t kHomePanelIndex = 0;

  // Supplied by the scene.
  FillBar* clickMeter = nullptr;
  float maxMeter = 0.0f;
  float incMeter = 0.0f;
  float decMeter = 0.0f;
  float timeBetweenClicks = 0.0f;
  std::int32_t interval = 11;
  Label* fillpercent = nullptr;
  float timeleft = 0.0f;
  GameObject* loadingscreen = nullptr;
  Label* timelefttxt = nullptr;
  FillBar* timeleftimg = nullptr;
  FillBar* battlepoints = nullptr;
  Label* bossName = nullptr;
  GameObject* battlelostpanel = nullptr;
  GameObject* battlepanel = nullptr;

  ClickScript() : Component(kFixedTick) {}

  // One tap: the drain count starts over and the meter rises, unclamped until the next tick.
  void Clicking();

  std::string_view TypeName() const override { return "ClickScript"; }
  void DescribeFields(FieldList& f) const override;
  void DescribeOperations(OperationList& ops) override;

 protected:
  void OnShown() override;
  void FixedTick(float step) override;

 private:
  void ImageChange();
  void MaxMinValue();
  void SetTime(float step);
  void SetResults();
  void ReduceMeter();
  void LoseIfEmpty();

  float curMeter = 0.0f;
  float meterReduceTimer = 0.0f;
  std::int32_t curmeterint = 0;
  std::int32_t showtime = 0;
};

}  // namespace turf
