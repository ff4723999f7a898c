// Feeds arbitrary bytes to the headless runner as a script, on a new game over an in-memory
// store. Waits and frame counts are held to a budget so that every input plays in a moment;
// everything else reaches the runner as it came.
#include <charconv>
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

namespace {

constexpr std::uint64_t kFrameBudget = 6000;  // 100 s of play at 60 frames a second
constexpr int kLineBudget = 400;

// Takes the runner's answers and forgets them.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// The number a `frames` or `wait` line asks for, read as the runner reads it; false when the
// runner would refuse the line anyway.
template <class T>
bool Argument(std::string_view rest, T& value) {
  if (const std::size_t hash = rest.find('#'); hash != std::string_view::npos)
    rest = rest.substr(0, hash);
  rest = Trim(rest);
  if (rest.empty()) return false;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  return ec == std::errc() && end == rest.data() + rest.size();
}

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
    const std::size_t space = view.find_first_of(" \t");
    const std::string_view command = view.substr(0, space);
    const std::string_view rest =
        space == std::string_view::npos ? std::string_view{} : view.substr(space + 1);
    std::uint64_t cost = 1;  // press, tap: one frame; other commands are cheap
    if (command == "frames") {
      std::uint64_t count = 0;
      if (Argument(rest, count)) {
        cost = std::min(count, framesLeft);
        line = "frames " + std::to_string(cost);
      }
    } else if (command == "wait") {
      double seconds = 0;
      if (Argument(rest, seconds) && std::isfinite(seconds) && seconds >= 0) {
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
