/*
 * Plays the theme through SDL_mixer in step with the scene's audio player. One thread synthesises
 * the samples while the device is opened separately; Sync, called once a frame, joins the two when
 * both are ready and then starts, halts and adjusts the channel. Until then it returns without
 * waiting. The chunk only points at the samples in theme_, so these must stay unchanged while it
 * exists.
 */
#include "app/MusicPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>

#include "platform/AudioPlayer.h"
#include "platform/ElementWalk.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "scenes/Art.h"

namespace turf::app {

MusicPlayer::~MusicPlayer() {
  // The future is valid only between the start of the synthesis and the taking of its result;
  // waiting on it at another time is not allowed.
  if (pending_.valid()) pending_.wait();
  if (deviceOpen_) {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  if (chunk_ != nullptr) Mix_FreeChunk(chunk_);
}

void MusicPlayer::StartSynthesis() {
  // The lambda captures nothing, so the thread shares no state with this object and hands over its
  // result through the future alone.
  pending_ = std::async(std::launch::async, [] { return sound::SynthesiseTheme(kSampleRate); });
}

bool MusicPlayer::OpenDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  // No format changes allowed: SDL converts, so the theme's samples fit the device as they are.
  if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, 2, 2048, nullptr, 0) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  deviceOpen_ = true;
  return true;
}

const AudioPlayer* MusicPlayer::FindThemePlayer(const Engine& engine) {
  // Shown or not: the player is kept for the whole run, and plays whenever it is live.
  const AudioPlayer* found = nullptr;
  ForEachObject(engine, [&](const GameObject& o) {
    for (const auto& c : o.components()) {
      // This leaves only the present object; the walk goes on, but the first match stands.
      if (found != nullptr) return;
      const auto kind = c->elementKind();
      if (!kind) continue;
      switch (*kind) {
        case ElementKind::Audio:
          if (const auto& player = static_cast<const AudioPlayer&>(*c);
              player.clip == art::kThemeClip) {
            found = &player;
          }
          break;
        case ElementKind::Panel:
        case ElementKind::Fill:
        case ElementKind::Picture:
        case ElementKind::Button:
        case ElementKind::Input:
        case ElementKind::Label:
          break;  // silent
      }
    }
  });
  return found;
}

void MusicPlayer::Sync(const Engine& engine) {
  if (engine.generation() != generation_) {
    // player_ points into the engine's objects, so it is looked up again whenever the generation
    // changes. This comes before the device check, which keeps the pointer current even when there
    // is no sound.
    generation_ = engine.generation();
    player_ = FindThemePlayer(engine);
    startedFor_ = -1;  // a new run's player counts its starts afresh
  }
  if (!deviceOpen_) return;
  if (chunk_ == nullptr && pending_.valid() &&
      pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    theme_ = pending_.get();
    chunk_ = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(theme_.samples.data()),
                               static_cast<Uint32>(theme_.samples.size() * sizeof(std::int16_t)));
  }
  if (chunk_ == nullptr) return;

  if (channel_ >= 0 && Mix_Playing(channel_) == 0) channel_ = -1;
  const bool wanted = player_ != nullptr && player_->playing();
  // A theme that has played to its end frees the channel while the player may still say it is
  // playing. The start count keeps it from beginning again until the player is started anew.
  if (wanted && channel_ < 0 && startedFor_ != player_->timesStarted()) {
    channel_ = Mix_PlayChannel(-1, chunk_, player_->loop ? -1 : 0);
    startedFor_ = player_->timesStarted();
  } else if (!wanted && channel_ >= 0) {
    Mix_HaltChannel(channel_);
    channel_ = -1;
  }
  if (wanted && channel_ >= 0) {
    // Set on every frame, so a change of volume is heard while the theme plays. A volume of 0.5
    // gives 64 of the mixer's 128.
    Mix_Volume(channel_, static_cast<int>(player_->volume * MIX_MAX_VOLUME));
  }
}

}  // namespace turf::app
