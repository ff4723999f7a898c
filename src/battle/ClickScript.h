#pragma once

#include <cstdint>

#include "platform/Component.h"

namespace turf {

class FillBar;
class GameObject;
class Label;

// The scene supplies the elements and the tuning (maxMeter, incMeter, decMeter,
// timeBetweenClicks, the first timeleft); curMeter, meterReduceTimer, curmeterint and showtime
// are working values.
#define TURF_CLICK_SCRIPT_FIELDS(X)                \
  X(public, FillBar*, clickMeter, nullptr)         \
  X(private, float, curMeter, 0.0f)                \
  X(public, float, maxMeter, 0.0f)                 \
  X(public, float, incMeter, 0.0f)                 \
  X(public, float, decMeter, 0.0f)                 \
  X(private, float, meterReduceTimer, 0.0f)        \
  X(public, float, timeBetweenClicks, 0.0f)        \
  X(public, std::int32_t, interval, 11)            \
  X(public, Label*, fillpercent, nullptr)          \
  X(private, std::int32_t, curmeterint, 0)         \
  X(public, float, timeleft, 0.0f)                 \
  X(public, GameObject*, loadingscreen, nullptr)   \
  X(private, std::int32_t, showtime, 0)            \
  X(public, Label*, timelefttxt, nullptr)          \
  X(public, FillBar*, timeleftimg, nullptr)        \
  X(public, FillBar*, battlepoints, nullptr)       \
  X(public, Label*, bossName, nullptr)             \
  X(public, GameObject*, battlelostpanel, nullptr) \
  X(public, GameObject*, battlepanel, nullptr)

// One tap: the drain count starts over and the meter rises, unclamped until the next tick.
#define TURF_CLICK_SCRIPT_OPERATIONS(X) X(Clicking)

// The click battle: taps fill a meter that starts at the battle strength, a drain pulls it
// down once the player pauses, and when the countdown runs out a meter of at least the winning
// meter wins.
// It sits on the battle panel, so it starts afresh at every showing and its tick stops while
// the panel is hidden.
class ClickScript : public Component {
 public:
  TURF_FIELDS(TURF_CLICK_SCRIPT_FIELDS)
  TURF_OPERATIONS(TURF_CLICK_SCRIPT_OPERATIONS)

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
