/*
 * Synthesises the theme and effects on a worker thread and plays them through an SDL audio device.
 * The first Sync that finds the device open and the synthesis finished builds the mixer, which the
 * device's callback then reads. Until that moment the callback writes silence and requested
 * effects are dropped, not queued.
 */
#include "app/SoundPlayer.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>

#if defined(__unix__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace turf::app {

namespace {

// While the sound library probes for a device, the libraries under it (ALSA above all) print
// a dozen lines of their own on a machine without one. The game says it in one line instead,
// so their standard error goes nowhere for that moment.
class QuietStderr {
 public:
  // The redirection covers the whole process, so errors printed by other threads meanwhile are
  // lost too.
  QuietStderr() {
#if defined(__unix__)
    // Text buffered earlier must reach the real stream before the switch.
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
#endif
  }
  ~QuietStderr() {
#if defined(__unix__)
    // Whatever was buffered meanwhile is flushed into the null device before the real stream
    // returns.
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
#endif
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

SoundPlayer::~SoundPlayer() {
  if (pending_.valid()) pending_.wait();
  if (device_ != 0) {
    // Closing stops the callback before the mixer and samples it reads are destroyed with the
    // members.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SoundPlayer::StartSynthesis() {
  // The policy must be explicit: a deferred task would never report ready to the poll in Sync, and
  // no mixer would be built.
  pending_ = std::async(std::launch::async, [] {
    auto made = std::make_unique<Made>();
    made->theme = sound::SynthesiseTheme(kSampleRate);
    made->effects = sound::SynthesiseEffects(kSampleRate);
    return made;
  });
}

bool SoundPlayer::OpenDevice(std::string& why) {
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = kBufferFrames;
  want.callback = &SoundPlayer::Fill;
  want.userdata = this;
  {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      why = "no sound device found, playing silently";
      return false;
    }
    // No changes allowed: SDL converts, so the mixer's samples fit the device as they are.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  }
  if (device_ == 0) {
    why = std::string("no sound device could be opened (") + SDL_GetError() + "), playing silently";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // SDL opens a device paused; this starts the callbacks.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SoundPlayer::Fill(void* self, Uint8* stream, int length) {
  auto* player = static_cast<SoundPlayer*>(self);
  auto* samples = reinterpret_cast<std::int16_t*>(stream);
  // The length is in bytes and a stereo frame takes four, so 2048 bytes are 512 frames.
  const auto frames = static_cast<std::size_t>(length) / (2 * sizeof(std::int16_t));
  if (player->mixer_ == nullptr) {
    SDL_memset(stream, 0, static_cast<std::size_t>(length));
    return;
  }
  player->mixer_->Render(samples, frames);
}

void SoundPlayer::SetMuted(bool muted) {
  muted_ = muted;
  if (mixer_ != nullptr) mixer_->SetMuted(muted);
}

void SoundPlayer::Sync(const render::Music& music, std::uint32_t effects) {
  // Recorded even without a device, so musicPlaying() still follows the scene.
  musicWanted_ = music.playing;
  if (device_ == 0) return;
  // The zero wait only polls, so a frame is not held up. Taking the result empties the future, so
  // this block runs once per synthesis.
  if (mixer_ == nullptr && pending_.valid() &&
      pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    made_ = pending_.get();
    auto mixer = std::make_unique<sound::SoundMixer>(made_->effects);
    mixer->SetMusic(made_->theme.samples.data(), made_->theme.frames());
    mixer->SetMuted(muted_);
    // The mixer is fully set up beforehand, so the lock covers just the pointer's change and the
    // callback is barely delayed.
    SDL_LockAudioDevice(device_);
    mixer_ = std::move(mixer);
    SDL_UnlockAudioDevice(device_);
  }
  if (mixer_ == nullptr) return;
  mixer_->SetMusicPlaying(musicWanted_);
  if (music.found) mixer_->SetMusicVolume(music.volume);
  for (std::size_t e = 0; e < sound::kEffectCount; ++e) {
    if ((effects & (1u << e)) != 0) mixer_->Trigger(static_cast<sound::Effect>(e));
  }
}

}  // namespace turf::app
