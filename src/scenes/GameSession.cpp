/*
 * Lends the engine pointers to services the session owns, pairing each StartRun with an EndRun.
 */
#include "scenes/GameSession.h"

#include "scenes/Scenes.h"

namespace turf {

GameSession::GameSession(std::unique_ptr<PreferenceStore> store, std::uint32_t seed, bool echoLog)
    : store_(std::move(store)), random_(seed), log_(echoLog) {
  engine_ = std::make_unique<Engine>(Services{store_.get(), &random_, &log_, &ads_}, BuildScene);
  engine_->StartRun();
}

GameSession::~GameSession() {
  engine_->EndRun();
  // Flushed last, so anything stored while the run ends is included.
  store_->Flush();
}

void GameSession::Restart() {
  engine_->EndRun();
  engine_->StartRun();
}

}  // namespace turf
