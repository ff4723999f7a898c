#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DrawnFrame.h"
#include "platform/Geometry.h"
#include "platform/Outcomes.h"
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

// Answers what the rules said they did in each frame (Engine::outcomes): which effect sounds
// play, and the short animations drawn over the frame (a rising "+1", a bought level's flash
// and its bar easing to the new fill, a pulse of the battle meter, "Won!" at a win). It reads
// only the frame's outcomes and the cues the scene put beside the controls, and changes
// nothing: the game's rules cannot tell it is there. Each act is answered once, whatever else
// the same frame held: two taps in one frame get two answers.
//
// Times are the engine's game time, so a script's virtual clock and a screenshot agree with
// what a player sees at the same moment. Nothing is allocated per frame: the animations are a
// fixed ring.
class FeedbackWatch {
 public:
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
  // The game time after which no animation started so far draws anything (-1 when none
  // started): a front end that sleeps while the frame stands still wakes then, as a still
  // answer (less motion) changes nothing on screen until it goes.
  double animationsEnd() const { return until_; }

 private:
  enum class AnimKind : std::uint8_t { Rise, Ease, Pulse, Flash, Banner, Conquest };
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

  // One outcome, with the control whose press led to it (null when none did) and its cue.
  void Answer(const Outcome& outcome, const Button* control, const TapCue* cue, double now);
  void StartAnim(const Anim& anim);
  // What painters key a banner's texts by: no element owns it, so an address of this watch
  // stands in, never read through.
  const Component* BannerKey() const { return reinterpret_cast<const Component*>(&until_); }
  static double Length(AnimKind kind);

  std::uint64_t generation_ = ~std::uint64_t{0};
  std::uint32_t sounds_ = 0;
  int hits_ = 0;
  std::array<Anim, kAnims> anims_{};
  std::size_t nextAnim_ = 0;
  // No animation started so far runs past this game time: after it, a frame draws none.
  double until_ = -1;
  std::uint32_t rises_ = 0;
  bool still_ = false;
  // The latest conquest's line ("Tony rules Europe 2") and how many were answered so far.
  std::string conquestLine_;
  std::uint64_t conquests_ = 0;
};

// How long each animation lasts, in seconds.
inline constexpr double kRiseSeconds = 0.7;
inline constexpr double kEaseSeconds = 0.25;
inline constexpr double kPulseSeconds = 0.18;
inline constexpr double kWonSeconds = 1.6;
inline constexpr double kConquestSeconds = 2.4;

}  // namespace turf::render
