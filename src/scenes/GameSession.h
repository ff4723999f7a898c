#pragma once

#include <cstdint>
#include <memory>

#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "platform/Services.h"

namespace turf {

// One running game: the services, the engine and the game's scenes, over a given store.
// The desktop program and the headless runner both drive one of these.
class GameSession {
 public:
  GameSession(std::unique_ptr<PreferenceStore> store, std::uint32_t seed, bool echoLog = false);
  ~GameSession();

  Engine& engine() { return *engine_; }
  PreferenceStore& store() { return *store_; }
  DebugLog& log() { return log_; }
  Advertising& ads() { return ads_; }

  // Closes the game and starts it again with the same store, as a player reopening it.
  void Restart();

 private:
  std::unique_ptr<PreferenceStore> store_;
  Random random_;
  DebugLog log_;
  Advertising ads_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace turf
