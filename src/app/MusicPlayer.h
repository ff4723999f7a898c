#pragma once

#include <cstdint>
#include <future>

#include "sound/MusicSynth.h"

struct Mix_Chunk;

namespace turf {
class AudioPlayer;
class Engine;
}  // namespace turf

namespace turf::app {

// Turns the scene's music player into sound: the theme plays while the audio player with the
// theme clip is playing. The theme is synthesised on a thread and the sound device opened only
// after the first frame, so neither delays the window. Without a sound device, all is silent.
class MusicPlayer {
 public:
  static constexpr int kSampleRate = 44100;

  MusicPlayer() = default;
  ~MusicPlayer();
  MusicPlayer(const MusicPlayer&) = delete;
  MusicPlayer& operator=(const MusicPlayer&) = delete;

  void StartSynthesis();
  // Returns false (and the game goes on silently) when there is no sound device.
  bool OpenDevice();
  // Called once a frame.
  void Sync(const Engine& engine);
  bool playing() const { return channel_ >= 0; }

 private:
  const AudioPlayer* FindThemePlayer(const Engine& engine);

  std::future<sound::Pcm> pending_;
  sound::Pcm theme_;
  Mix_Chunk* chunk_ = nullptr;
  bool deviceOpen_ = false;
  int channel_ = -1;
  int startedFor_ = -1;  // the player's start count the sound was started for
  const AudioPlayer* player_ = nullptr;
  std::uint64_t generation_ = ~std::uint64_t{0};
};

}  // namespace turf::app
