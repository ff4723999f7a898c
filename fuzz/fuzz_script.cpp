// Feeds arbitrary bytes to the headless runner as a script, on a new game over an in-memory
// store. Waits and frame counts are held to a budget so that every input plays in a moment;
// everything else reaches the runner as it came.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "platform/PreferenceStore.h"
#include "scenes/GameSession.h"
#include "tools/script/ScriptRunner.h"
#include "tools/script/ScriptText.h"

namespace {

constexpr std::uint64_t kFrameBudget = 6000;  // 100 s of play at 60 frames a second
constexpr int kLineBudget = 400;

// Takes the runner's answers and forgets them.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  turf::GameSession session(std::make_unique<turf::PreferenceStore>(), 1);
  NullBuffer nothing;
  std::ostream out(&nothing);
  turf::ScriptRunner runner(session, out);

  std::uint64_t framesLeft = kFrameBudget;
  int lines = 0;
  std::size_t start = 0;
  while (start <= script.size() && lines < kLineBudget && framesLeft > 0) {
    std::size_t end = script.find('\n', start);
    if (end == std::string_view::npos) end = script.size();
    std::string line(script.substr(start, end - start));
    start = end + 1;
    ++lines;

    std::string_view view = line;
    while (!view.empty() && (view.front() == ' ' || view.front() == '\t')) view.remove_prefix(1);
    std::string_view rest;
    const std::string_view command = turf::script::FirstWord(view, rest);
    std::uint64_t cost = 1;  // press, tap: one frame; other commands are cheap
    if (command == "frames") {
      std::uint64_t count = 0;
      if (turf::script::ParseNumber(turf::script::WithoutComment(rest), count)) {
        cost = std::min(count, framesLeft);
        line = "frames " + std::to_string(cost);
      }
    } else if (command == "wait") {
      double seconds = 0;
      if (turf::script::ParseNumber(turf::script::WithoutComment(rest), seconds) &&
          std::isfinite(seconds) && seconds >= 0) {
        seconds = std::min(seconds, static_cast<double>(framesLeft) / 60.0);
        cost = static_cast<std::uint64_t>(seconds * 60.0) + 1;
        line = "wait " + std::to_string(seconds);
      }
    }
    framesLeft -= std::min(cost, framesLeft);
    runner.RunLine(line, lines);
  }
  return 0;
}
