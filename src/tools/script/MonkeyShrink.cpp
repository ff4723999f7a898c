/*
 * Records, replays and shortens the event lists of monkey runs. Each run gets a new session on a
 * store filled from the same setup, so one run leaves nothing behind for the next. Record rebuilds
 * the events a seed produces, Replay tells which event of a list breaks a rule, and Shrink replays
 * ever smaller lists and keeps those that still break the same one.
 */
#include <chrono>

#include "scenes/GameSession.h"
#include "tools/script/Monkey.h"

namespace turf::monkey {

namespace {

// Hands the store its starting entries once and takes every write without keeping it: the
// store holds the values itself.
class SnapshotBackend : public StoreBackend {
 public:
  explicit SnapshotBackend(std::vector<std::pair<std::string, StoredValue>> entries)
      : entries_(std::move(entries)) {}
  std::vector<std::pair<std::string, StoredValue>> LoadAll() override {
    return std::move(entries_);
  }
  bool Write(const std::vector<std::pair<std::string, StoredValue>>&, std::string&) override {
    return true;
  }

 private:
  std::vector<std::pair<std::string, StoredValue>> entries_;
};

using Clock = std::chrono::steady_clock;

}  // namespace

// The entries are copied, so one setup can serve any number of runs. With no entries the store is
// built without a backend.
std::unique_ptr<PreferenceStore> MakeMemoryStore(
    const std::vector<std::pair<std::string, StoredValue>>& initial) {
  if (initial.empty()) return std::make_unique<PreferenceStore>();
  return std::make_unique<PreferenceStore>(std::make_unique<SnapshotBackend>(initial));
}

ReplayResult Replay(const RunSetup& setup, const std::vector<Event>& events) {
  GameSession session(MakeMemoryStore(setup.initial), setup.gameSeed);
  Invariants invariants(session);
  // The seed has no bearing here: the events come from the list and Next is not called.
  Player player(session, 0, &invariants);
  ReplayResult result;
  // A start state that already breaks a rule is reported before any event, and brokenAfter is then
  // left as it was constructed.
  if ((result.violation = invariants.Check())) return result;
  for (std::size_t i = 0; i < events.size(); ++i) {
    if ((result.violation = player.Apply(events[i]))) {
      result.brokenAfter = i;
      return result;
    }
  }
  return result;
}

// Gives the events 0 to last, both included, or fewer when a rule breaks sooner; the breaking
// event is then the last one. Each event is applied before the next is asked for, so the player
// chooses with the session in the state it has reached.
std::vector<Event> Record(const RunSetup& setup, std::uint64_t seed, std::size_t last) {
  GameSession session(MakeMemoryStore(setup.initial), setup.gameSeed);
  Invariants invariants(session);
  Player player(session, seed, &invariants);
  std::vector<Event> events;
  events.reserve(last + 1);
  for (std::size_t i = 0; i <= last; ++i) {
    events.push_back(player.Next());
    if (player.Apply(events.back())) break;
  }
  return events;
}

std::vector<Event> Shrink(const RunSetup& setup, std::vector<Event> events, const std::string& rule,
                          double seconds) {
  // A steady clock keeps the limit right when the system time is changed. It is tested between
  // replays, so a replay already begun still runs to its end.
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(seconds));
  // A candidate counts when it breaks the same rule; what follows the break is dropped.
  auto fails = [&](std::vector<Event>& candidate) {
    const ReplayResult r = Replay(setup, candidate);
    if (!r.violation || r.violation->rule != rule) return false;
    candidate.resize(r.brokenAfter + 1);
    return true;
  };
  // A list that does not break the rule comes back unchanged. Otherwise it is cut here just after
  // the breaking event.
  if (!fails(events)) return events;

  // Tries to leave out large pieces first, then smaller ones: 8 events give pieces of 4, 2 and 1.
  // A single event gives 0 and skips the loop, so the list is never emptied here.
  for (std::size_t chunk = events.size() / 2; chunk >= 1 && Clock::now() < deadline; chunk /= 2) {
    for (std::size_t start = 0; start < events.size() && Clock::now() < deadline;) {
      std::vector<Event> candidate;
      candidate.reserve(events.size());
      candidate.insert(candidate.end(), events.begin(),
                       events.begin() + static_cast<std::ptrdiff_t>(start));
      const std::size_t end = std::min(events.size(), start + chunk);
      candidate.insert(candidate.end(), events.begin() + static_cast<std::ptrdiff_t>(end),
                       events.end());
      if (fails(candidate)) {
        // The start stays where it is, because the events after the removed piece have moved up to
        // it.
        events = std::move(candidate);
      } else {
        start += chunk;
      }
    }
    if (chunk == 1) break;
  }

  // Shorter waits and bursts of presses, halving while the rule still breaks.
  for (std::size_t i = 0; i < events.size() && Clock::now() < deadline; ++i) {
    if (events[i].kind != EventKind::Wait && events[i].kind != EventKind::Earn &&
        events[i].kind != EventKind::Press) {
      continue;
    }
    // A count of 9 is tried as 4, then 2, then 1. The first value that no longer breaks the rule
    // ends the search and the one before it is kept.
    while (events[i].count > 1 && Clock::now() < deadline) {
      std::vector<Event> candidate = events;
      candidate[i].count = events[i].count / 2;
      if (!fails(candidate)) break;
      events = std::move(candidate);
      // The rule may now break at an earlier event, and the list was then cut before this one.
      if (events.size() <= i) break;
    }
  }
  return events;
}

}  // namespace turf::monkey
