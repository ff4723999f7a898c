#pragma once

#include <cstdint>

#include "platform/Component.h"

namespace turf {

class FillBar;
class GameObject;
class Label;

// The click battle: taps fill a meter that starts at the battle strength, a drain pulls it
// down once the player pauses, and when the countdown runs out a meter of at least the winning
// meter wins.
// It sits on the battle panel, so it starts afresh at every showing and its tick stops while
// the panel is hidden.
class ClickScript final : public Component {
 public:
  // The scene supplies the elements and the tuning (maxMeter, incMeter, decMeter,
  // timeBetweenClicks, the first timeleft); curMeter, meterReduceTimer, curmeterint and showtime
  // are working values.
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
  void DescribeFields(FieldList& f) const override;

 private:
  float curMeter = 0.0f;
  float meterReduceTimer = 0.0f;
  std::int32_t curmeterint = 0;
  std::int32_t showtime = 0;

 public:
  // One tap: the drain count starts over and the meter rises, unclamped until the next tick.
  void Clicking();
  void DescribeOperations(OperationList& ops) override {
    ops.Add("Clicking", this, &ClickScript::Clicking);
  }

  // What the scene tunes beyond the fields tools list: the meter that wins when the countdown
  // ends, the battle's length (the countdown bar shows the time left against it, and every
  // battle end resets the countdown to it), and the fixed scale the percentage label and the
  // points bar measure the meter against, whatever maxMeter is. They start at the battle the
  // rules describe (hold 50 of 100 for 10 s), so a click battle built without them still
  // divides by something and resets to a real length.
  float winningMeter = 50.0f;
  float battleSeconds = 10.0f;
  float meterScale = 100.0f;

  ClickScript() : Component(kFixedTick) {}

  std::string_view TypeName() const override { return "ClickScript"; }

 protected:
  void OnShown() override;
  void FixedTick(float step) override;

 private:
  void ImageChange();
  void MaxMinValue();
  void SetTime(float step);
  void SetResults();
  void ShowTime();
  void ReduceMeter();
  void LoseIfEmpty();
};

}  // namespace turf
