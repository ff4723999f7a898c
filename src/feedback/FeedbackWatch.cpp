#include "feedback/FeedbackWatch.h"

#include <algorithm>
#include <cmath>

#include "platform/Button.h"
#include "platform/ElementKind.h"
#include "platform/ElementWalk.h"
#include "platform/Engine.h"
#include "platform/FillBar.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "render/ElementLayout.h"
#include "scenes/Continents.h"
#include "scenes/Texts.h"
#include "territories/Territories.h"

namespace turf::render {

namespace {

using sound::Effect;

constexpr Color kRiseColor{255, 214, 102, 255};
constexpr float kFadeSteps = 5.0f;
constexpr Color kFlash{255, 255, 255, 90};
constexpr Color kPulse{255, 255, 255, 190};
constexpr Color kWonBack{18, 16, 26, 235};
constexpr Color kWonText{255, 214, 102, 255};
// Where "Won!" stands: the middle of the screen, over the loading screen's picture.
constexpr Rect kWonBox{140, 500, 440, 220};
// A conquest's banner: across the continent map, over its middle.
constexpr Rect kConquestBox{40, 520, 640, 240};
constexpr Color kConquestName{255, 246, 236, 255};

std::uint32_t Bit(Effect e) {
  return 1u << static_cast<unsigned>(e);
}

Color Faded(Color c, float share) {
  share = std::clamp(share, 0.0f, 1.0f);
  c.a = static_cast<std::uint8_t>(std::lrint(static_cast<float>(c.a) * share));
  return c;
}

}  // namespace

double FeedbackWatch::Length(AnimKind kind) {
  switch (kind) {
    case AnimKind::Rise:
      return kRiseSeconds;
    case AnimKind::Ease:
      return kEaseSeconds;
    case AnimKind::Pulse:
    case AnimKind::Flash:
      return kPulseSeconds;
    case AnimKind::Banner:
      return kWonSeconds;
    case AnimKind::Conquest:
      return kConquestSeconds;
  }
  return 0;
}

void FeedbackWatch::StartAnim(const Anim& anim) {
  until_ = std::max(until_, anim.start + Length(anim.kind));
  // The ring keeps the latest; an animation of the same kind on the same control starts over.
  for (Anim& a : anims_) {
    if (a.start >= 0 && a.kind == anim.kind && a.object == anim.object &&
        anim.kind != AnimKind::Rise) {
      a = anim;
      return;
    }
  }
  anims_[nextAnim_] = anim;
  nextAnim_ = (nextAnim_ + 1) % kAnims;
}

void FeedbackWatch::Answer(const Outcome& outcome, const Button* control, const TapCue* cue,
                           double now) {
  // An animation on an object, starting now; its texts are keyed by the control's cue.
  const Component* owner = cue != nullptr ? static_cast<const Component*>(cue) : control;
  auto on = [now, owner](AnimKind kind, const GameObject& target, std::string_view text = {}) {
    Anim a;
    a.owner = owner;
    a.kind = kind;
    a.start = now;
    a.rect = target.AbsoluteRect();
    a.object = &target;
    a.text = text;
    return a;
  };
  switch (outcome.kind) {
    case Outcome::Kind::Earned:
      sounds_ |= Bit(Effect::Coin);
      if (control != nullptr) {
        // Taps in quick succession rise side by side rather than one over the other.
        Anim rise = on(AnimKind::Rise, control->gameObject(), texts::kEarned);
        rise.rect.x += static_cast<float>(static_cast<int>(rises_++ % 3) - 1) * 26.0f;
        StartAnim(rise);
      }
      return;
    case Outcome::Kind::LevelBought:
    case Outcome::Kind::ReinforcementBought:
      sounds_ |=
          Bit(outcome.kind == Outcome::Kind::LevelBought ? Effect::Purchase : Effect::Reinforce);
      if (control != nullptr) StartAnim(on(AnimKind::Flash, control->gameObject()));
      if (outcome.bar != nullptr) {
        const FillBar& bar = *outcome.bar;
        Anim ease = on(AnimKind::Ease, bar.gameObject());
        ease.from = outcome.barFrom;
        ease.to = bar.fill();
        ease.bottomToTop = bar.direction == FillBar::Direction::BottomToTop;
        ease.color = bar.front;
        ease.back = bar.back;
        StartAnim(ease);
      }
      return;
    case Outcome::Kind::LevelRefused:
    case Outcome::Kind::ReinforcementRefused:
      // A purchase over its limit or beyond the balance does nothing visible and makes no
      // sound: the Buy's caption and closed look said so before the tap ("MAX", "Need $45").
      return;
    case Outcome::Kind::Hit:
      sounds_ |= Bit(Effect::Hit);
      ++hits_;
      if (cue == nullptr) return;
      for (const FillBar* bar : {cue->bar, cue->percentBar}) {
        if (bar == nullptr) continue;
        Anim pulse = on(AnimKind::Pulse, bar->gameObject());
        pulse.bar = bar;
        StartAnim(pulse);
      }
      return;
    case Outcome::Kind::BattleWon: {
      // Answered in its own frame: the fanfare, and "Won!" over the loading screen that leads
      // to the victory panel.
      sounds_ |= Bit(Effect::Victory);
      Anim banner;
      banner.kind = AnimKind::Banner;
      banner.start = now;
      banner.rect = kWonBox;
      banner.owner = BannerKey();
      banner.text = texts::kWon;
      StartAnim(banner);
      return;
    }
    case Outcome::Kind::BattleLost:
      sounds_ |= Bit(Effect::Defeat);
      return;
    case Outcome::Kind::TerritoryConquered: {
      // The big moment of the continent map: its sound, and a banner with the ruler's name.
      sounds_ |= Bit(Effect::Conquest);
      const int continent = outcome.territory / territory::kTerritoryNumbers;
      const int number = outcome.territory % territory::kTerritoryNumbers;
      conquestLine_ = outcome.name;
      conquestLine_ += texts::kRules;
      if (continent >= 0 && continent < territory::kContinents) {
        conquestLine_ += continents::kNames[static_cast<std::size_t>(continent)];
        conquestLine_ += ' ';
        conquestLine_ += std::to_string(number + 1);
      }
      ++conquests_;
      Anim banner;
      banner.kind = AnimKind::Conquest;
      banner.start = now;
      banner.rect = kConquestBox;
      banner.owner = BannerKey();
      banner.text = conquestLine_;
      StartAnim(banner);
      return;
    }
    case Outcome::Kind::Pressed:
    case Outcome::Kind::CategoryCounted:
    case Outcome::Kind::NameConfirmed:
      return;
  }
}

void FeedbackWatch::Update(const Engine& engine) {
  sounds_ = 0;
  hits_ = 0;
  if (engine.generation() != generation_) {
    // Objects were destroyed: what the animations and this frame's presses point at may be
    // gone, so a scene's first frame is answered with nothing.
    generation_ = engine.generation();
    for (Anim& a : anims_) a.start = -1;
    return;
  }
  const Button* control = nullptr;
  const TapCue* cue = nullptr;
  for (const Outcome& outcome : engine.outcomes()) {
    if (outcome.kind == Outcome::Kind::Pressed) {
      // What follows it, up to the next press, is what this press did.
      control = static_cast<const Button*>(outcome.control);
      cue = control->gameObject().Get<TapCue>();
      // A control whose rule says nothing back only moves the player on: a soft click.
      if (cue == nullptr) sounds_ |= Bit(Effect::Click);
      continue;
    }
    Answer(outcome, control, cue, engine.gameTime());
  }
}

bool FeedbackWatch::animating(double now) const {
  return std::any_of(anims_.begin(), anims_.end(), [now](const Anim& a) {
    return a.start >= 0 && now - a.start < Length(a.kind);
  });
}

namespace {

DrawnItem Wash(const Component* owner, const Rect& r, Color color, float radius) {
  return DrawnItem{r, owner, 0, PanelLook{color, radius, {}}};
}

// The feedback's words are fixed texts, so where they are stored tells them apart for good.
DrawnItem Words(const Component* owner, const Rect& r, std::string_view text, float size,
                Color color, std::uint64_t revision = 0) {
  if (revision == 0) {
    revision = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(text.data()));
  }
  return DrawnItem{r, owner, revision, LabelLook{text, size, color, Label::Align::Center, true}};
}

// How much of a banner shows at `t` of `length` seconds: whole at once, then fading out in a
// few steps rather than every frame.
float BannerFade(float t, double length) {
  return std::ceil(std::min(1.0f, (static_cast<float>(length) - t) / 0.3f) * kFadeSteps) /
         kFadeSteps;
}

}  // namespace

void FeedbackWatch::Overlays(double now, std::vector<DrawnItem>& out) const {
  out.clear();
  // Past the end of every animation nothing is drawn; the margin covers an animation's time
  // being compared in float below.
  if (now > until_ + 1e-3) return;
  // Oldest first, so the latest is drawn on top.
  for (std::size_t i = 0; i < kAnims; ++i) {
    const Anim& a = anims_[(nextAnim_ + i) % kAnims];
    if (a.start < 0) continue;
    const auto t = static_cast<float>(now - a.start);
    if (t < 0) continue;
    switch (a.kind) {
      case AnimKind::Rise: {
        if (t >= kRiseSeconds) break;
        const float share = t / static_cast<float>(kRiseSeconds);
        const float eased = still_ ? 1.0f : 1.0f - (1.0f - share) * (1.0f - share);
        // From just under the control up over its lower edge: the top bar leaves no room above.
        const Rect at{a.rect.x, a.rect.y + a.rect.h + 90.0f - eased * 110.0f, a.rect.w, 56};
        out.push_back(Words(a.owner, at, a.text, 44,
                            still_ ? kRiseColor : Faded(kRiseColor, 1.0f - share * share)));
        break;
      }
      case AnimKind::Ease: {
        if (still_ || t >= kEaseSeconds) break;
        const float share = t / static_cast<float>(kEaseSeconds);
        const float eased = 1.0f - (1.0f - share) * (1.0f - share) * (1.0f - share);
        FillLook bar;
        bar.fill = std::clamp(a.from + (a.to - a.from) * eased, 0.0f, 1.0f);
        bar.back = a.back;
        bar.front = a.color;
        bar.direction =
            a.bottomToTop ? FillBar::Direction::BottomToTop : FillBar::Direction::LeftToRight;
        out.push_back(DrawnItem{a.rect, a.owner, 0, bar});
        break;
      }
      case AnimKind::Flash: {
        if (still_ || t >= kPulseSeconds) break;
        const float share = 1.0f - t / static_cast<float>(kPulseSeconds);
        out.push_back(Wash(a.owner, a.rect, Faded(kFlash, share), 12));
        break;
      }
      case AnimKind::Banner: {
        if (t >= kWonSeconds) break;
        const float fade = BannerFade(t, kWonSeconds);
        out.push_back(Wash(a.owner, a.rect, Faded(kWonBack, fade), 28));
        out.push_back(Words(a.owner, a.rect, a.text, 110, Faded(kWonText, fade)));
        break;
      }
      case AnimKind::Conquest: {
        if (t >= kConquestSeconds) break;
        const float fade = BannerFade(t, kConquestSeconds);
        const Rect title{a.rect.x, a.rect.y + 24, a.rect.w, 110};
        const Rect line{a.rect.x + 16, a.rect.y + 140, a.rect.w - 32, 70};
        out.push_back(Wash(a.owner, a.rect, Faded(kWonBack, fade), 28));
        out.push_back(Words(a.owner, title, texts::kConquered, 84, Faded(kWonText, fade)));
        // The line's text changes with each conquest while its storage stays: its revision
        // is the conquest's number, so a painter lays it out anew.
        out.push_back(
            Words(a.owner, line, a.text, 40, Faded(kConquestName, fade), conquests_ * 2 + 1));
        break;
      }
      case AnimKind::Pulse: {
        // The bar's leading edge flares and fades: the meter's head and the head of the bar
        // under the percentage. Only a small patch is blended, where the hit has just moved
        // the bar anyway.
        if (still_ || t >= kPulseSeconds || a.bar == nullptr) break;
        const float share = 1.0f - t / static_cast<float>(kPulseSeconds);
        const Rect filled = FilledPart(a.rect, a.bar->fill(), a.bar->direction);
        constexpr float kFlare = 40;
        const bool up = a.bar->direction == FillBar::Direction::BottomToTop;
        Rect head =
            up ? Rect{a.rect.x - 6, filled.y - kFlare / 2, a.rect.w + 12, kFlare}
               : Rect{filled.x + filled.w - kFlare / 2, a.rect.y - 6, kFlare, a.rect.h + 12};
        out.push_back(Wash(a.owner, head, Faded(kPulse, share), 8));
        break;
      }
    }
  }
}

}  // namespace turf::render
