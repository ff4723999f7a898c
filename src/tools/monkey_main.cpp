// turf-monkey: plays the game by random input for as many events as asked and checks the rules
// of the saved state and the screen flow after every one. On a broken rule it prints the seed
// and a short list of events that breaks it again from an empty store, and exits 1. Without a
// save file it starts over from an empty store every --life events, as new players do: a long
// run would otherwise mostly play a game already bought to the top.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PreferenceStore.h"
#include "scenes/GameSession.h"
#include "tools/script/CommandLine.h"
#include "tools/script/Monkey.h"
#include "tools/script/ToolStore.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace monkey = turf::monkey;

void Usage(std::ostream& out) {
  out << "usage: turf-monkey [--seed N] [--events N] [--life N] [--store FILE]\n"
         "                   [--report-memory] [--shrink-seconds S] [--repro FILE] [--trace]\n"
         "                   [--replay FILE]\n"
         "Plays the game by random input and checks its rules after every event.\n"
         "  --seed N            the run to play (default 1); the same seed plays the same run\n"
         "  --events N          how many events (default 100000)\n"
         "  --life N            start over from an empty store every N events (default 10000;\n"
         "                      0: never); a save file given with --store is never started over\n"
         "  --store FILE        play on this save file instead of an in-memory store\n"
         "  --report-memory     print peak and current memory after a minute and at the end\n"
         "  --shrink-seconds S  time to spend shortening a failing run (default 120)\n"
         "  --repro FILE        also write the shortened failing events to FILE\n"
         "  --trace             print every event to standard error before it is played\n"
         "  --replay FILE       play the events in FILE (as printed) on an empty store\n";
}

// Both figures are in kB, and -1 means the figure could not be read.
struct Memory {
  long peakKb = -1;
  long nowKb = -1;
};

// Takes the peak (VmHWM) and current (VmRSS) resident memory from the Linux process status file.
// Where that file cannot be opened the loop never runs and both figures stay -1.
Memory ReadMemory() {
  Memory m;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // The label is six characters long, so parsing starts right after the colon; strtol skips the
    // padding and stops at the unit, so "VmHWM:   5120 kB" gives 5120.
    if (line.rfind("VmHWM:", 0) == 0) m.peakKb = std::strtol(line.c_str() + 6, nullptr, 10);
    if (line.rfind("VmRSS:", 0) == 0) m.nowKb = std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return m;
}

void PrintMemory(std::string_view when, std::uint64_t events) {
  const Memory m = ReadMemory();
  std::cout << "turf-monkey: memory " << when << " (" << events << " events): peak " << m.peakKb
            << " kB, now " << m.nowKb << " kB" << std::endl;
}

// The figures of all lives of a run together.
void AddFigures(monkey::Figures& total, const monkey::Figures& life) {
  total.events += life.events;
  total.frames += life.frames;
  total.pressesDelivered += life.pressesDelivered;
  total.pressesIgnored += life.pressesIgnored;
  total.taps += life.taps;
  total.tapsOnButtons += life.tapsOnButtons;
  total.texts += life.texts;
  total.namesConfirmed += life.namesConfirmed;
  total.shortNames += life.shortNames;
  total.earnPresses += life.earnPresses;
  total.restarts += life.restarts;
  // Added index by index, so a life's routing counts must have the same layout as the total's.
  for (std::size_t i = 0; i < total.routings.size(); ++i) total.routings[i] += life.routings[i];
  // The balance is a peak over all lives, not a sum, and the buttons below are merged as a set, so
  // one pressed in two lives counts once.
  total.highestBalance = std::max(total.highestBalance, life.highestBalance);
  total.buttonsPressed.insert(life.buttonsPressed.begin(), life.buttonsPressed.end());
}

// The seed of each life: the run's own for the first, so a run of one life plays as it did.
std::uint64_t LifeSeed(std::uint64_t seed, std::uint64_t life) {
  // The product wraps around at 64 bits, which is well defined for unsigned numbers. The
  // multiplier is odd, so different life numbers give different products and therefore different
  // seeds within one run.
  return life == 0 ? seed : seed ^ (life * 0x9E3779B97F4A7C15ULL);
}

void PrintFigures(const monkey::Figures& f, const turf::PreferenceStore& store,
                  double wallSeconds) {
  int levelsAtTop = 0, levelKeys = 0, markers = 0, conquests = 0;
  // An entry's value is an int or a string here, and get_if gives null for the type it does not
  // hold, hence the null checks below. The tests are independent of each other, so one entry can
  // add to several counts.
  for (const auto& [key, value] : store.Entries()) {
    const auto* i = std::get_if<std::int32_t>(&value);
    const auto* s = std::get_if<std::string>(&value);
    // Level keys are told by name alone: "America" anywhere in the key, or "Europe" at its start.
    // A match counts as a level key even if its value is not an int, but then never as one at the
    // top.
    const bool level = key.find("America") != std::string::npos || key.rfind("Europe", 0) == 0;
    if (level) {
      ++levelKeys;
      if (i != nullptr && *i == 6) ++levelsAtTop;
    }
    // Completion markers are told by their value, whatever the key, while conquests are told by
    // the key, whatever the value.
    if (s != nullptr && *s == "Done") ++markers;
    if (key.find("Conquered") != std::string::npos) ++conquests;
  }
  // Play time counts 60 frames as a second, so 3600 frames print as 60 s, apart from the wall time
  // the run really took.
  std::cout << "turf-monkey: " << f.events << " events, " << f.frames << " frames ("
            << static_cast<double>(f.frames) / 60.0 << " s of play) in " << wallSeconds << " s\n"
            << "  presses delivered " << f.pressesDelivered << ", ignored " << f.pressesIgnored
            << ", distinct buttons pressed " << f.buttonsPressed.size() << ", taps " << f.taps
            << " (on buttons " << f.tapsOnButtons << "), texts " << f.texts << "\n"
            << "  names confirmed " << f.namesConfirmed << ", too short " << f.shortNames
            << ", earn presses " << f.earnPresses << ", highest balance " << f.highestBalance
            << ", restarts " << f.restarts << "\n"
            << "  routings to panel 0..4:";
  // The first five routing counts are the panels; the name entry is taken from the last element,
  // so it has to stay at the end of the array.
  for (std::size_t i = 0; i < 5; ++i) std::cout << ' ' << f.routings[i];
  std::cout << ", to the name entry " << f.routings.back() << "\n"
            << "  store: " << levelKeys << " level keys, " << levelsAtTop << " at 6, " << markers
            << " completion markers, " << conquests << " conquest markers, first victory "
            << (store.Contains("FirstVictory") ? "yes" : "no") << std::endl;
}

// Gives the events in file order, or nothing if the file cannot be opened or a single line does
// not parse, so a replay never runs on part of a list. An empty file gives an empty list, which is
// not an error.
std::optional<std::vector<monkey::Event>> ReadEvents(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "turf-monkey: cannot read " << path << "\n";
    return std::nullopt;
  }
  std::vector<monkey::Event> events;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Counted before blank and # lines are skipped, so an error message names the line as an
    // editor shows it.
    ++number;
    if (line.empty() || line.front() == '#') continue;
    std::string error;
    auto e = monkey::ParseEvent(line, error);
    if (!e) {
      std::cerr << "turf-monkey: " << path << ":" << number << ": " << error << "\n";
      return std::nullopt;
    }
    events.push_back(std::move(*e));
  }
  return events;
}

// Writes one event per line, the form ReadEvents takes back.
void PrintEvents(std::ostream& out, const std::vector<monkey::Event>& events) {
  for (const monkey::Event& e : events) out << monkey::FormatEvent(e) << '\n';
}

}  // namespace

// Either replays a file of events or plays random lives until the event count is reached or a rule
// breaks, then records, confirms and shortens the failing life. Past the option check, the exit
// codes are 0 when every rule held, 1 for a broken rule, 2 for a replay file that cannot be used
// and 3 for a store that cannot be opened.
int main(int argc, char** argv) {
  std::uint64_t seed = 1;
  std::uint64_t eventCount = 100000;
  std::uint64_t lifeEvents = 10000;
  std::uint64_t shrinkWholeSeconds = 120;
  std::string storePath, replayPath, reproPath;
  bool reportMemory = false, trace = false, help = false;
  turf::cli::CommandLine options;
  options.Flag("--help", help, true)
      .Flag("-h", help, true)
      .WholeNumber("--seed", seed)
      .WholeNumber("--events", eventCount)
      .WholeNumber("--life", lifeEvents)
      .Text("--store", storePath)
      .Flag("--report-memory", reportMemory)
      .WholeNumber("--shrink-seconds", shrinkWholeSeconds)
      .Text("--repro", reproPath)
      .Flag("--trace", trace)
      .Text("--replay", replayPath);
  if (const auto status = turf::cli::ToolExit(options.Parse(turf::cli::Arguments(argc, argv)), help,
                                              "turf-monkey", &Usage)) {
    return *status;
  }
  const double shrinkSeconds = static_cast<double>(shrinkWholeSeconds);

  monkey::RunSetup setup;
  // The game takes only the low 32 bits of the seed, while the player that makes the events gets
  // all 64.
  setup.gameSeed = static_cast<std::uint32_t>(seed);

  // A replay returns before any store is opened, so --store, --events and --life have no effect on
  // it.
  if (!replayPath.empty()) {
    const auto events = ReadEvents(replayPath);
    if (!events) return 2;
    const monkey::ReplayResult r = monkey::Replay(setup, *events);
    if (!r.violation) {
      std::cout << "turf-monkey: " << events->size() << " events played, every rule held\n";
      return 0;
    }
    std::cout << "turf-monkey: rule broken after event " << r.brokenAfter + 1 << ": "
              << r.violation->rule << ": " << r.violation->detail << "\n";
    return 1;
  }

  // Two levels of emptiness: an empty optional means opening failed, while a null pointer inside
  // it stands for an empty in-memory store, which is what later lives are given.
  std::optional<std::unique_ptr<turf::StoreBackend>> backend =
      turf::cli::OpenToolStore(storePath, "turf-monkey");
  if (!backend) return 3;

  std::cout << "turf-monkey: seed " << seed << ", " << eventCount << " events" << std::endl;
  if (!storePath.empty()) lifeEvents = 0;  // a save file is played as it is, never emptied
  const auto began = Clock::now();
  std::optional<monkey::Violation> broken;
  std::uint64_t brokenAt = 0;  // within its life
  std::uint64_t lives = 0, lifeSeed = seed;
  monkey::Figures total;
  bool memoryShown = false;
  // One pass is one life. lives goes up after the last pass too, so below the loop it is the
  // number of lives played and the failing one is lives - 1. With --events 0 no life is played and
  // the exit code is 0.
  for (std::uint64_t done = 0; done < eventCount && !broken; ++lives) {
    lifeSeed = LifeSeed(seed, lives);
    setup.gameSeed = static_cast<std::uint32_t>(lifeSeed);
    // The last life is cut to what remains: 25000 events at 10000 a life play as 10000, 10000 and
    // 5000.
    const std::uint64_t events =
        lifeEvents == 0 ? eventCount - done : std::min(lifeEvents, eventCount - done);
    // The store takes over the backend here, and the session lives for this pass only. The checker
    // and the player refer to the session, so they are declared after it and destroyed before it.
    auto session = std::make_unique<turf::GameSession>(
        std::make_unique<turf::PreferenceStore>(std::move(*backend)), setup.gameSeed);
    // A save file may hold a game already; a failing run is played again from the same start.
    setup.initial = session->store().Entries();
    monkey::Invariants invariants(*session);
    monkey::Player player(*session, lifeSeed, &invariants);
    // Checked once before any event, so a start that already breaks a rule is caught; the event
    // loop is then skipped and brokenAt stays 0.
    broken = invariants.Check();
    for (std::uint64_t i = 0; i < events && !broken; ++i) {
      const monkey::Event e = player.Next();
      if (trace) std::cerr << done + i << ": " << monkey::FormatEvent(e) << "\n";
      // The assignment is meant: Apply's result is kept in broken and tested at once. brokenAt
      // counts from 0 within this life, which is why the messages add 1.
      if ((broken = player.Apply(e))) brokenAt = i;
      // The clock is read only when i is 0, 1024, 2048 and so on, to keep it out of most events.
      // memoryShown lives outside the life loop, so the report comes once a run.
      if (reportMemory && !memoryShown && (i & 1023) == 0 &&
          Clock::now() - began >= std::chrono::minutes(1)) {
        memoryShown = true;
        PrintMemory("after the first minute", done + i + 1);
      }
    }
    // done moves on only here, so during a life done + i is the event's index in the whole run.
    done += player.figures().events;
    AddFigures(total, player.figures());
    // The figures are printed inside the loop because they need the last life's store, which goes
    // away with its session at the end of the pass.
    const bool last = broken || done >= eventCount;
    if (last) {
      const double wall = std::chrono::duration<double>(Clock::now() - began).count();
      PrintFigures(total, session->store(), wall);
      std::cout << "  lives (new players from an empty store) " << lives + 1
                << "; the store above is the last one's" << std::endl;
      if (reportMemory) PrintMemory("at the end", total.events);
    }
    backend = std::unique_ptr<turf::StoreBackend>();  // the next life starts empty
  }
  // A first life needs no such note, since its seed is the run's own. For a later one the printed
  // seed starts a run whose life 0 uses it unchanged.
  if (broken && lives > 1) {
    std::cout << "turf-monkey: broken in life " << lives - 1 << ", which plays with seed "
              << lifeSeed << " from an empty store (--seed " << lifeSeed << " --life 0)"
              << std::endl;
  }
  // From here on seed is the failing life's, matching brokenAt and setup, which also belong to
  // that life.
  seed = lifeSeed;
  if (!broken) return 0;

  std::cout << "turf-monkey: RULE BROKEN: " << broken->rule << ": " << broken->detail << "\n"
            << "turf-monkey: seed " << seed << ", during or after event " << brokenAt + 1
            << " (--seed " << seed << " --events " << brokenAt + 1 << " plays it again)"
            << std::endl;
  if (brokenAt == 0 && !setup.initial.empty() && !storePath.empty()) {
    std::cout << "turf-monkey: the save file broke it before play began" << std::endl;
  }
  // The events were not kept while playing, so they are made again from the seed, the starting
  // entries and the index of the failing event.
  std::vector<monkey::Event> events =
      monkey::Record(setup, seed, static_cast<std::size_t>(brokenAt));
  const monkey::ReplayResult again = monkey::Replay(setup, events);
  // Shortening makes sense only if the recorded events break the same rule. Rules are compared by
  // name, not by detail, and a mismatch still exits 1 because the run itself did break a rule.
  if (!again.violation || again.violation->rule != broken->rule) {
    std::cout << "turf-monkey: playing the recorded events again did not break the rule; "
                 "the run is not repeatable here"
              << std::endl;
    return 1;
  }
  std::cout << "turf-monkey: shortening " << events.size() << " events (up to " << shrinkSeconds
            << " s)..." << std::endl;
  events = monkey::Shrink(setup, std::move(events), broken->rule, shrinkSeconds);
  // Played once more because the shorter list may break the rule with other details than the first
  // time; the message shows these, or "?" if this replay breaks nothing.
  const monkey::ReplayResult last = monkey::Replay(setup, events);
  std::cout << "turf-monkey: " << events.size() << " events"
            << (setup.initial.empty() ? " from an empty store" : " from the save file's start")
            << " break it again (" << (last.violation ? last.violation->detail : "?") << "):\n";
  PrintEvents(std::cout, events);
  if (!reproPath.empty()) {
    std::ofstream out(reproPath);
    // The heading starts with #, which ReadEvents skips, so the file can be given to --replay as
    // it is.
    out << "# turf-monkey --replay " << reproPath << ": " << broken->rule << "\n";
    PrintEvents(out, events);
  }
  std::cout.flush();
  return 1;
}
