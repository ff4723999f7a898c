#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "scenes/GameSession.h"
#include "tools/script/ScriptRunner.h"

namespace turf::testing {

// A session on an in-memory store and a runner over it, so a test can play lines and look at
// (or change) the game between them; on a frame `frameHeight` tall, as `--frame` sets it.
struct RunnerOnGame {
  explicit RunnerOnGame(float frameHeight = kReferenceHeight)
      : session(std::make_unique<PreferenceStore>(), 1), runner(session, out) {
    session.engine().SetFrameHeight(frameHeight);
  }
  // Runs the lines and gives the answers they wrote.
  std::vector<nlohmann::json> Run(const std::string& lines) {
    out.str("");
    std::istringstream in(lines);
    runner.RunStream(in);
    std::vector<nlohmann::json> answers;
    std::istringstream written(out.str());
    for (std::string line; std::getline(written, line);) {
      answers.push_back(nlohmann::json::parse(line));
    }
    return answers;
  }
  GameSession session;
  std::ostringstream out;
  ScriptRunner runner;
};

}  // namespace turf::testing
