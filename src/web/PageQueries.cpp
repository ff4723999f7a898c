/*
 * Runs one looking command through the script runner and gathers the objects it writes, one per
 * line, into a single JSON array. A refused command gets an array too, holding one error object.
 */
#include "web/PageQueries.h"

#include <nlohmann/json.hpp>

#include "tools/script/ScriptText.h"

namespace turf::web {

namespace {

bool Looks(std::string_view command) {
  for (std::string_view allowed : {"get", "dump", "store", "state", "log"}) {
    if (command == allowed) return true;
  }
  return false;
}

}  // namespace

const std::string& PageQueries::Answer(std::string_view command) {
  std::string_view rest;
  const std::string_view word = script::FirstWord(script::Trim(command), rest);
  nlohmann::json answer = nlohmann::json::array();
  if (!Looks(word)) {
    answer.push_back(
        {{"error", "the page answers only get, dump, store, state and log"}, {"line", 1}});
  } else {
    // The runner writes into this same stream, so the last answer's text must go first; clear()
    // resets only the state flags.
    out_.str({});
    out_.clear();
    runner_.RunLine(command, 1);
    std::istringstream lines(out_.str());
    std::string line;
    while (std::getline(lines, line)) {
      if (!line.empty()) answer.push_back(nlohmann::json::parse(line));
    }
  }
  // Kept in a member because turf_query hands out its c_str(), which the next Answer invalidates.
  answer_ = answer.dump();
  return answer_;
}

}  // namespace turf::web
