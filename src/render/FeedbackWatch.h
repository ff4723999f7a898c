#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/DrawnFrame.h"
#include "platform/Geometry.h"
#include "scenes/FeedbackCues.h"
#include "sound/SoundEffects.h"

namespace turf {
class Button;
class Component;
class Engine;
class FillBar;
class GameObject;
class Label;
}  // namespace turf

namespace turf::render {

// Watches what each frame changed and answers it: which effect sounds play, and the short
// animations drawn over the frame (a rising "+1", a refused Buy's shake and reason, a level
// bar that eases to its new fill, a pulse of the battle meter, "Won!" at a win). It reads only what
// the frame already shows (buttons' presses, labels' texts, bars' fills) and the cues the scene put
// beside the controls, and changes nothing: the game's rules cannot tell it is there.
//
// Times are the engine's game time, so a script's virtual clock and a screenshot agree with
// what a player sees at the same moment. Nothing is allocated per frame once the scene is
// known: the watched controls are listed at each scene change, the animations are a fixed ring.
class FeedbackWatch {
 public:
  FeedbackWatch();

  // Once after each frame the engine ran.
  void Update(const Engine& engine);

  // The effects that this frame's events asked for, one bit per sound::Effect.
  std::uint32_t sounds() const { return sounds_; }
  // Whether an animation is running: the frame after this one needs drawing even if nothing
  // else changed.
  bool animating(double now) const;
  // The battle hits of this frame, for a phone's vibration.
  int hits() const { return hits_; }

  // The items to draw over the frame at game time `now`, in drawing order, as a frame's own
  // items are described (panels for washes and bubbles, labels, bars), so each painter paints
  // them as it paints any other; `out` is cleared. Their `element` is the cue of the control
  // they answer (a key for painters, not an element), their `revision` tells their texts apart.
  void Overlays(double now, std::vector<DrawnItem>& out) const;
  // Still feedback, for players who asked for less motion: a "+1" and a refusal's reason stand
  // where they end, unshaken and unfaded, for as long as they would move; bars show their new
  // fill at once and hits pulse nothing.
  void SetStill(bool still) { still_ = still; }

 private:
  // Buttons are compared only on a frame in which some press ran; what a press is answered
  // with reads the balance labels' and level bars' values of the frame before, so those few
  // are kept up to date on every frame, each once however many buttons share it.
  struct Watched {
    const Button* button = nullptr;
    const TapCue* cue = nullptr;
    std::uint64_t presses = 0;
    int granted = -1;  // into granted_
    int bar = -1;      // into bars_
  };
  struct Granted {
    const Label* label = nullptr;
    std::uint64_t revision = 0;
    bool changed = false;  // in this frame
  };
  struct Bar {
    const FillBar* bar = nullptr;
    float fill = 0;  // as the frame before showed it
  };
  struct Shown {
    const ShowCue* cue = nullptr;
    int times = 0;
  };
  struct Won {
    const WinCue* cue = nullptr;
    int times = 0;
  };
  enum class AnimKind : std::uint8_t { Rise, Refusal, Ease, Pulse, Flash, Banner };
  struct Anim {
    AnimKind kind = AnimKind::Rise;
    double start = -1;
    Rect rect{};
    const GameObject* object = nullptr;
    const Component* owner = nullptr;  // the cue: what painters key the items' texts by
    std::string_view text;
    float from = 0, to = 0;
    bool bottomToTop = false;
    Color color{}, back{};
    const FillBar* bar = nullptr;  // a pulse lights this bar's leading edge, where it is now
  };
  static constexpr std::size_t kAnims = 24;

  void Rescan(const Engine& engine);
  void React(Watched& w, const Engine& engine, bool granted);
  void StartAnim(const Anim& anim);
  static double Length(AnimKind kind);

  std::uint64_t generation_ = ~std::uint64_t{0};
  std::uint64_t presses_ = 0;
  std::uint64_t fillChanges_ = 0;
  std::vector<Watched> watched_;
  std::vector<Granted> granted_;
  std::vector<Bar> bars_;
  std::vector<Shown> shown_;
  std::vector<Won> won_;
  // The battle meter and its percentage, pulsed on each hit (found by the hit cue's scene).
  std::uint32_t sounds_ = 0;
  int hits_ = 0;
  std::array<Anim, kAnims> anims_{};
  std::size_t nextAnim_ = 0;
  // No animation started so far runs past this game time: after it, a frame draws none.
  double until_ = -1;
  std::uint32_t rises_ = 0;
  bool still_ = false;
};

// How long each animation lasts, in seconds.
inline constexpr double kRiseSeconds = 0.7;
inline constexpr double kRefusalSeconds = 1.2;
inline constexpr double kShakeSeconds = 0.35;
inline constexpr double kEaseSeconds = 0.25;
inline constexpr double kPulseSeconds = 0.18;
inline constexpr double kWonSeconds = 1.6;

}  // namespace turf::render
