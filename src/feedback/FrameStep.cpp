/*
 * Answers a frame in a fixed order: the feedback and the announcer take in what the engine did,
 * then the frame is described and the overlays go on top. Run and After both end in Describe,
 * which refills the one result_, so a reference returned earlier shows the newer values.
 */
#include "feedback/FrameStep.h"

#include "platform/Engine.h"
#include "scenes/Art.h"

namespace turf::render {

Music FindMusic(const DrawnFrame& frame) {
  for (std::size_t i = 0; i < frame.elementItems && i < frame.items.size(); ++i) {
    const DrawnItem& item = frame.items[i];
    if (item.kind() != ElementKind::Audio) continue;
    const AudioLook& audio = item.as<ElementKind::Audio>();
    if (audio.clip == art::kThemeClip) return Music{true, audio.playing, audio.volume};
  }
  return {};
}

FrameStep::FrameStep(SettingsStore& settings, bool startMuted, Announcing announcing)
    : feedback_(settings, startMuted) {
  if (announcing == Announcing::Yes) announcer_.emplace();
}

FrameResult& FrameStep::Run(Engine& engine, double dt, const Pointer& pointer) {
  engine.RunFrame(dt);
  return After(engine, pointer);
}

FrameResult& FrameStep::After(const Engine& engine, const Pointer& pointer) {
  feedback_.Update(engine);
  if (announcer_) announcer_->Hear(engine);
  Describe(engine, pointer);
  // Set after Describe, which zeroes both so that a mere redraw repeats nothing; the other order
  // would lose this frame's sounds and hits.
  result_.sounds = feedback_.sounds();
  result_.hits = feedback_.hits();
  return result_;
}

FrameResult& FrameStep::Describe(const Engine& engine, const Pointer& pointer) {
  DescribeFrame(engine, pointer, result_.frame);
  result_.music = FindMusic(result_.frame);
  feedback_.AppendTo(result_.frame);
  result_.sounds = 0;
  result_.hits = 0;
  result_.muted = feedback_.muted();
  result_.nextWake = feedback_.NextWake(engine);
  return result_;
}

}  // namespace turf::render
