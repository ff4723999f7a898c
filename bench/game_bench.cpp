// What the game's own logic costs, with no drawing: a whole ten-minute session played at
// full speed, showing the continent map, a purchase, and the allocations of frames in which
// nothing changes. Every figure that has a target is printed next to the baseline it is
// judged against, measured in the same run, because the machines this runs on are shared
// and their speed drifts from one minute to the next.
//
// Saves go to $TURF_BENCH_DIR (default: the system temp directory), like the store's bench.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "flow/Loading.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "platform/SqliteStore.h"
#include "platform/TextInput.h"
#include "render/FrameFeedback.h"
#include "scenes/GameSession.h"
#include "sound/MusicSynth.h"
#include "sound/SoundEffects.h"
#include "sound/SoundMixer.h"
#include "state/SaveKeys.h"
#include "territories/Territories.h"

// ---------------------------------------------------------------------------------------------
// Allocation counting. The only way to see every allocation a frame makes (the engine's, the
// standard library's inside the game's strings and vectors) is to replace the global operator
// new of the whole program; that is why this counter is global and mutable, and why it lives
// in the benchmark binary alone, never in the game. It is atomic because the benchmark
// library may allocate from another thread; relaxed, because only the count matters. Deletes
// are replaced too so that every block is freed by the allocator that made it.

namespace {
std::atomic<std::uint64_t> gAllocations{0};

void* CountedAlloc(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

void* CountedAlignedAlloc(std::size_t size, std::align_val_t align) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  const auto a = static_cast<std::size_t>(align);
  // aligned_alloc wants a size that is a multiple of the alignment.
  const std::size_t rounded = (size + a - 1) / a * a;
  if (void* p = std::aligned_alloc(a, rounded == 0 ? a : rounded)) return p;
  throw std::bad_alloc();
}
}  // namespace

namespace {
// The feedback's settings, for the benchmarks: kept nowhere.
class NoSettings : public turf::render::SettingsStore {
 public:
  bool muted() const override { return false; }
  void SetMuted(bool) override {}
};
}  // namespace

void* operator new(std::size_t size) {
  return CountedAlloc(size);
}
void* operator new[](std::size_t size) {
  return CountedAlloc(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return CountedAlloc(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return CountedAlloc(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t align) {
  return CountedAlignedAlloc(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return CountedAlignedAlloc(size, align);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using turf::Button;
using turf::GameObject;
using turf::GameSession;
using turf::PreferenceStore;
namespace territory = turf::territory;
namespace keys = turf::keys;

constexpr double kFrame = 1.0 / 60.0;

double NanosSince(Clock::time_point start) {
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Single-shot timings of a measured operation and of its baseline, taken in the same iteration
// in alternating order. Medians, because a few iterations meet the machine's other work or a
// checkpoint of the save file. Whichever side runs second is slower on a save file (its commits
// follow the other's), so each side is compared with the other in the same place: measured
// first against baseline first, measured second against baseline second, and the two
// differences averaged.
class PairedTimes {
 public:
  // Runs both (each returns its own time in ns), measured first on every other call; returns
  // the measured time.
  double Time(const std::function<double()>& measured, const std::function<double()>& baseline) {
    const bool measuredFirst = measured_.size() % 2 == 0;
    double m = 0, b = 0;
    if (measuredFirst) {
      m = measured();
      b = baseline();
    } else {
      b = baseline();
      m = measured();
    }
    Add(m, b, measuredFirst);
    return m;
  }

 private:
  void Add(double measured, double baseline, bool measuredFirst) {
    (measuredFirst ? measuredFirst_ : measuredSecond_).push_back(measured);
    (measuredFirst ? baselineSecond_ : baselineFirst_).push_back(baseline);
    measured_.push_back(measured);
    baseline_.push_back(baseline);
  }

 public:
  bool empty() const { return measured_.empty(); }
  double MedianMeasured() const { return Median(measured_); }
  double MedianBaseline() const { return Median(baseline_); }
  double OverFirst() const { return Side(measuredFirst_, baselineFirst_); }
  double OverSecond() const { return Side(measuredSecond_, baselineSecond_); }
  double Over() const {
    // With a single iteration only one place was measured.
    if (measuredSecond_.empty() || baselineSecond_.empty()) return OverFirst();
    return (OverFirst() + OverSecond()) / 2;
  }

  // The counters: both medians, what the measured side costs over its baseline (in each place
  // and together) and that against the budget.
  void Report(benchmark::State& state, const char* measured, const char* baseline,
              double budgetNs) const {
    if (empty()) return;
    state.counters[measured] = MedianMeasured();
    state.counters[baseline] = MedianBaseline();
    state.counters["over_sets_first_ns"] = OverFirst();
    state.counters["over_sets_second_ns"] = OverSecond();
    state.counters["over_sets_ns"] = Over();
    state.counters["budget_ns"] = budgetNs;
    state.counters["vs_budget"] = Over() / budgetNs;
  }

 private:
  static double Side(const std::vector<double>& measured, const std::vector<double>& baseline) {
    if (measured.empty() || baseline.empty()) return 0;
    return Median(measured) - Median(baseline);
  }
  std::vector<double> measured_, baseline_;
  std::vector<double> measuredFirst_, measuredSecond_, baselineFirst_, baselineSecond_;
};

// Where the save files live: the kind of store is the benchmark's argument.
enum StoreKind : int { kMemory = 0, kSqlite = 1 };

class ScratchDir {
 public:
  ScratchDir() {
    const char* env = std::getenv("TURF_BENCH_DIR");
    fs::path root = env != nullptr ? fs::path(env) : fs::temp_directory_path();
    std::string pattern = (root / "turf-game-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  // A save file name not used before in this directory.
  std::string NextSave() { return (path_ / ("save-" + std::to_string(next_++) + ".db")).string(); }

 private:
  fs::path path_;
  int next_ = 0;
};

// A store of the given kind: in memory, or on a new SQLite save file as the game opens it.
std::unique_ptr<PreferenceStore> MakeStore(StoreKind kind, ScratchDir& dir) {
  if (kind == kMemory) return std::make_unique<PreferenceStore>();
  auto opened = turf::OpenSaveFile(dir.NextSave());
  if (opened.status != turf::SaveOpenResult::Status::Ok) throw std::runtime_error(opened.message);
  return std::make_unique<PreferenceStore>(std::move(opened.backend));
}

void LabelStore(benchmark::State& state) {
  state.SetLabel(state.range(0) == kSqlite ? "sqlite save" : "memory");
}

// Plays the real game the way a person does: by pressing the buttons on screen, one frame at a
// time at 60 frames a second. Buttons are looked up by path once and kept until objects are
// destroyed, so the driver's own lookups stay out of the figures.
class Player {
 public:
  explicit Player(GameSession& session) : session_(session) {}

  turf::Engine& engine() { return session_.engine(); }
  PreferenceStore& store() { return session_.store(); }
  double time() { return engine().gameTime(); }

  GameObject* Object(std::string_view path) { return engine().FindObject(path); }
  bool Active(std::string_view path) {
    GameObject* o = Object(path);
    return o != nullptr && o->active();
  }

  Button* FindButton(std::string_view path) {
    if (engine().generation() != generation_) {
      buttons_.clear();
      generation_ = engine().generation();
    }
    auto it = buttons_.find(std::string(path));
    if (it != buttons_.end()) return it->second;
    GameObject* o = Object(path);
    Button* b = o != nullptr ? o->Get<Button>() : nullptr;
    buttons_.emplace(std::string(path), b);
    return b;
  }

  void Frame() {
    if (earnPerSecond_ > 0 && time() >= nextEarn_) {
      nextEarn_ = time() + 1.0 / earnPerSecond_ - 1e-9;
      if (Button* earn = FindButton("Gameplay/TopBar/earnBtn"); earn != nullptr && earn->live()) {
        engine().QueuePress(*earn);
        ++earnTaps;
      }
    }
    engine().RunFrame(kFrame);
    ++frames;
  }
  void Seconds(double seconds) {
    const double until = time() + seconds - 1e-9;
    while (time() < until) Frame();
  }
  // Runs frames until `done` holds; false if it did not within `limit` seconds.
  bool Until(const std::function<bool()>& done, double limit = 30.0) {
    const double until = time() + limit;
    while (!done()) {
      if (time() >= until) return false;
      Frame();
    }
    return true;
  }

  // Presses a live button as a tap does; false (and counted) when it is not on screen.
  bool Press(std::string_view path) {
    Button* b = FindButton(path);
    if (b == nullptr || !b->live() || !b->pressable) {
      ++missedPresses;
      return false;
    }
    engine().QueuePress(*b);
    Frame();
    ++presses;
    return true;
  }

  // Taps "+1" in the top bar this many times a second while frames run (0: never).
  void EarnWhileWaiting(double perSecond) {
    earnPerSecond_ = perSecond;
    nextEarn_ = time();
  }

  // Waits for a loading run to finish and land on `panel`.
  bool LandOn(std::string_view panel) {
    return Until([&] { return Active(panel) && !Active("Gameplay/Loading"); });
  }

  void FirstRun() {
    Until([&] { return engine().sceneIndex() == 1; });
    Until([&] { return Active("Gameplay/AskForName/Dialog/nametxt"); });
    auto* input = Object("Gameplay/AskForName/Dialog/nametxt")->Get<turf::TextInput>();
    input->Clear();
    input->Type("Tony");
    Press("Gameplay/AskForName/Dialog/confirmBtn");
    Until([&] { return Active("Gameplay/WelcomeMessages/welcomepanel/continueBtn"); });
    Press("Gameplay/WelcomeMessages/welcomepanel/continueBtn");
    LandOn(kHome);
  }

  static constexpr const char* kHome = "Gameplay/Panels/World";
  static constexpr const char* kContinentPanel = "Gameplay/Panels/Continent";
  static constexpr const char* kTerritoryPanel = "Gameplay/Panels/Territory";
  static constexpr const char* kBattlePanel = "Gameplay/Panels/Battle";
  static constexpr const char* kVictoryPanel = "Gameplay/Panels/Victory";
  static constexpr const char* kPreparation = "Gameplay/Overlays/Preparation";
  static constexpr const char* kBattleLost = "Gameplay/Overlays/BattleLost";

  static std::string ContinentObject(int continent) {
    static constexpr const char* kNames[] = {"NorthAmerica", "SouthAmerica", "Europe"};
    return kNames[continent];
  }
  static std::string PagePath(int continent, int number) {
    return std::string(kTerritoryPanel) + "/" + ContinentObject(continent) +
           std::to_string(number + 1);
  }

  // From home through the continent map to a territory page: two loading runs.
  bool OpenTerritory(int continent, int number) {
    if (!Press(std::string(kHome) + "/" + ContinentObject(continent) + "/openBtn")) return false;
    if (!LandOn(kContinentPanel)) return false;
    if (!Press(std::string(kContinentPanel) + "/" + ContinentObject(continent) + "Map/Territory" +
               std::to_string(number + 1) + "/enterBtn")) {
      return false;
    }
    return LandOn(PagePath(continent, number));
  }

  // Opens each tab of the page and presses each buy button up to `each` times.
  void BuyOnPage(int continent, int number, int each) {
    static constexpr const char* kTabButtons[] = {"productbtn", "deliverybtn", "securitybtn"};
    static constexpr const char* kTabs[] = {"producttab", "deliverytab", "securitytab"};
    const std::string page = PagePath(continent, number);
    for (int k = 0; k < territory::kCategories; ++k) {
      if (k != territory::kProduct) Press(page + "/" + kTabButtons[k]);
      for (int s = 0; s < territory::kStatsPerCategory; ++s) {
        const std::string buy =
            page + "/" + kTabs[k] + "/" + std::string(territory::kStats[k][s].key) + "/buyBtn";
        for (int i = 0; i < each; ++i) {
          const std::int32_t before = store().GetInt(keys::kCurrentMoney);
          Press(buy);
          if (store().GetInt(keys::kCurrentMoney) < before) ++purchases;
        }
      }
    }
    Press(page + "/productbtn");
  }

  // From a territory page: preparation with a full set of reinforcements, the click battle
  // tapped at `tapsPerSecond`, then the way home from whichever end it had (both results lead
  // back to the territory page first).
  bool Battle(int continent, int number, double tapsPerSecond) {
    if (!Press(PagePath(continent, number) + "/battleBtn")) return false;
    if (!Press("Gameplay/Overlays/Briefing/Card/startBtn")) return false;  // past the briefing
    const std::string env = std::string(kPreparation) + "/Env" + std::to_string(continent);
    for (const char* kind : {"Arms", "Arms", "Gangsta", "Gangsta", "Gangsta", "Cars"}) {
      Press(env + "/" + kind + "/Buy");
    }
    if (!LandOn(kBattlePanel)) return false;
    const std::string fight = std::string(kBattlePanel) + "/fightBtn";
    const double saved = earnPerSecond_;
    earnPerSecond_ = 0;
    double nextTap = time();
    while (Active(kBattlePanel)) {
      if (time() >= nextTap) {
        nextTap += 1.0 / tapsPerSecond;
        Press(fight);
      } else {
        Frame();
      }
    }
    earnPerSecond_ = saved;
    ++battles;
    if (Active(kBattleLost)) {
      Press(std::string(kBattleLost) + "/Regroup");
    } else {
      if (!LandOn(kVictoryPanel)) return false;
      ++victories;
      Press(std::string(kVictoryPanel) + "/homeBtn");
    }
    if (!LandOn(kTerritoryPanel)) return false;
    return BackHome();
  }

  // Back from a territory page to home: two loading runs.
  bool BackHome() {
    Press("Gameplay/TopBar/backBtn");
    if (!LandOn(kContinentPanel)) return false;
    Press("Gameplay/TopBar/backBtn");
    return LandOn(kHome);
  }

  std::uint64_t frames = 0;
  std::uint64_t presses = 0;
  std::uint64_t missedPresses = 0;
  std::uint64_t earnTaps = 0;
  std::uint64_t purchases = 0;
  std::uint64_t battles = 0;
  std::uint64_t victories = 0;

 private:
  GameSession& session_;
  std::unordered_map<std::string, Button*> buttons_;
  std::uint64_t generation_ = ~std::uint64_t{0};
  double earnPerSecond_ = 0;
  double nextEarn_ = 0;
};

// ---------------------------------------------------------------------------------------------
// A ten-minute session of a new player: the first run, then rounds of earning with "+1" at four
// taps a second, a territory page with purchases, a battle every other round (ten seconds of
// preparation and ten of fixed-tick tapping), and the loading runs between. The whole thing,
// from opening the save to closing the game, against the ten minutes it takes to play.

constexpr double kSessionSeconds = 600.0;

void BM_TenMinuteSession(benchmark::State& state) {
  const auto kind = static_cast<StoreKind>(state.range(0));
  LabelStore(state);
  ScratchDir dir;
  double wallNanos = 0;
  double gameSeconds = 0;
  std::uint64_t frames = 0, purchases = 0, battles = 0, victories = 0, taps = 0, missed = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    auto session = std::make_unique<GameSession>(MakeStore(kind, dir), 1);
    Player p(*session);
    p.FirstRun();
    p.EarnWhileWaiting(4.0);
    for (int round = 0; p.time() < kSessionSeconds; ++round) {
      const int continent = round % territory::kContinents;
      const int number = (round / territory::kContinents) % territory::kTerritoryNumbers;
      p.Seconds(25.0);
      if (p.time() >= kSessionSeconds) break;
      if (!p.OpenTerritory(continent, number)) break;
      p.BuyOnPage(continent, number, 2);
      p.Seconds(5.0);
      const bool ok = round % 2 == 0 ? p.Battle(continent, number, 8.0) : p.BackHome();
      if (!ok) break;
    }
    const double played = p.time();
    session.reset();
    const double wall = NanosSince(start);
    state.SetIterationTime(wall * 1e-9);
    wallNanos += wall;
    gameSeconds += played;
    frames += p.frames;
    purchases += p.purchases;
    battles += p.battles;
    victories += p.victories;
    taps += p.earnTaps;
    missed += p.missedPresses;
    if (played < kSessionSeconds) {
      state.SkipWithError("the session got stuck before ten minutes of play");
      break;
    }
  }
  const double n = static_cast<double>(state.iterations());
  if (n == 0) return;
  state.counters["game_s"] = gameSeconds / n;
  state.counters["x_realtime"] = gameSeconds / (wallNanos * 1e-9);
  state.counters["target_x"] = 10000;
  state.counters["frames"] = static_cast<double>(frames) / n;
  state.counters["earn_taps"] = static_cast<double>(taps) / n;
  state.counters["purchases"] = static_cast<double>(purchases) / n;
  state.counters["battles"] = static_cast<double>(battles) / n;
  state.counters["victories"] = static_cast<double>(victories) / n;
  state.counters["missed_presses"] = static_cast<double>(missed) / n;
  state.counters["frame_ns"] = wallNanos / static_cast<double>(frames);
}
BENCHMARK(BM_TenMinuteSession)
    ->ArgName("store")
    ->Arg(kMemory)
    ->Arg(kSqlite)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// ---------------------------------------------------------------------------------------------
// A new player at home, past the first run, on a store of the given kind that `prefill` set up
// before the game opened.

struct Home {
  std::unique_ptr<GameSession> session;
  std::unique_ptr<Player> player;
};

Home AtHome(StoreKind kind, ScratchDir& dir,
            const std::function<void(PreferenceStore&)>& prefill = nullptr) {
  auto store = MakeStore(kind, dir);
  if (prefill) prefill(*store);
  Home home;
  home.session = std::make_unique<GameSession>(std::move(store), 1);
  home.player = std::make_unique<Player>(*home.session);
  home.player->FirstRun();
  return home;
}

std::string_view LevelKey(int number, int category, int continent, int stat) {
  return territory::kLevelKeys[number][category][territory::Slot(continent, stat)].view();
}

// Every level of the game present: the categories for which `top` holds at the top level,
// the others at the level their panel seeds.
void SetLevels(PreferenceStore& store, const std::function<bool(int, int, int)>& top) {
  for (int n = 0; n < territory::kTerritoryNumbers; ++n) {
    for (int k = 0; k < territory::kCategories; ++k) {
      for (int c = 0; c < territory::kContinents; ++c) {
        for (int s = 0; s < territory::kStatsPerCategory; ++s) {
          store.SetInt(LevelKey(n, k, c, s),
                       top(n, k, c) ? territory::kTopLevel : territory::kSeededLevel[k]);
        }
      }
    }
  }
}

// Keys of the counting baseline: each marker and counter name with a suffix, so keys of much
// the same length with the same mix of new and existing ones, which the game never reads.
template <class Names>
auto Suffixed(const Names& names) {
  std::vector<std::string> out;
  for (std::string_view name : names) out.push_back(std::string(name) + ".bench");
  return out;
}

struct BaselineKeys {
  BaselineKeys() {
    for (int n = 0; n < territory::kTerritoryNumbers; ++n) {
      for (int k = 0; k < territory::kCategories; ++k) {
        markers[n][k] = Suffixed(territory::kCompletionMarkers[n][k]);
      }
    }
    for (const auto& t : territory::kTerritoryKeys) {
      counters.push_back(std::string(t.progress) + ".bench");
    }
  }
  std::vector<std::string> markers[territory::kTerritoryNumbers][territory::kCategories];
  std::vector<std::string> counters;
};

// How many completion markers the store holds.
int Markers(const PreferenceStore& store) {
  int found = 0;
  for (const auto& byCategory : territory::kCompletionMarkers) {
    for (const auto& byContinent : byCategory) {
      for (std::string_view marker : byContinent) found += store.Contains(marker) ? 1 : 0;
    }
  }
  return found;
}

// The categories a showing counts: all eighteen, or only North America 1's product.
bool CountsCategory(int categories, int number, int category, int continent) {
  return categories == 18 ||
         (number == 0 && category == territory::kProduct && continent == territory::kNorthAmerica);
}

// ---------------------------------------------------------------------------------------------
// The continent map's showing when it has nothing to write: 54 reads and 18 checks. Showing
// the panel object is what the game does (the loading screen routes to it); the hide between
// two showings is not timed.
//   levels=0: every level at the level its panel seeds, nothing complete.
//   levels=1: every category at the top and already counted: all 18 completion checks look up
//             their marker, the rulers carry the boss's name, and still nothing is written.

constexpr double kShowBudgetNs = 5000;

void BM_ContinentMapShowWritesNothing(benchmark::State& state) {
  const auto kind = static_cast<StoreKind>(state.range(0));
  const bool allCounted = state.range(1) != 0;
  LabelStore(state);
  ScratchDir dir;
  Home home = AtHome(kind, dir, [&](PreferenceStore& store) {
    SetLevels(store, [&](int, int, int) { return allCounted; });
    if (!allCounted) return;
    for (int n = 0; n < territory::kTerritoryNumbers; ++n) {
      for (int k = 0; k < territory::kCategories; ++k) {
        for (int c = 0; c < territory::kContinents; ++c) {
          store.SetString(territory::kCompletionMarkers[n][k][c], territory::kCompletionValue);
        }
      }
    }
    for (const auto& t : territory::kTerritoryKeys) {
      store.SetInt(t.progress, territory::kCategories);
    }
  });
  GameObject* map = home.player->Object(Player::kContinentPanel);
  map->SetShown(true);
  map->SetShown(false);
  const auto before = home.session->store().Entries();
  map->SetShown(true);
  if (home.session->store().Entries() != before) {
    state.SkipWithError("the showing wrote to the store");
    return;
  }
  double total = 0;
  for (auto _ : state) {
    map->SetShown(false);
    const auto start = Clock::now();
    map->SetShown(true);
    const double ns = NanosSince(start);
    state.SetIterationTime(ns * 1e-9);
    total += ns;
  }
  const double show = total / static_cast<double>(state.iterations());
  state.counters["show_ns"] = show;
  state.counters["budget_ns"] = kShowBudgetNs;
  state.counters["vs_budget"] = show / kShowBudgetNs;
}
BENCHMARK(BM_ContinentMapShowWritesNothing)
    ->ArgNames({"store", "levels"})
    ->Args({kMemory, 0})
    ->Args({kMemory, 1})
    ->Args({kSqlite, 0})
    ->Args({kSqlite, 1})
    ->UseManualTime()
    ->Unit(benchmark::kNanosecond);

// The continent map's showing when it counts: each category newly at the top costs its marker
// and its counter, two store sets. The budget is 5 µs over those sets. The player has seen the
// map before (one showing that counts nothing), then the last levels are bought (untimed) and
// the map is shown again. The baseline is the same two sets per category on the same store, to
// keys of their own shaped like the marker and the counter, timed in the same iteration (see
// PairedTimes). Each iteration needs a game whose markers are missing, so it opens a new one,
// untimed.

void BM_ContinentMapShowCounting(benchmark::State& state) {
  const auto kind = static_cast<StoreKind>(state.range(0));
  const int categories = static_cast<int>(state.range(1));
  LabelStore(state);
  ScratchDir dir;
  const BaselineKeys baseline;
  PairedTimes times;
  for (auto _ : state) {
    Home home = AtHome(kind, dir, [](PreferenceStore& store) {
      SetLevels(store, [](int, int, int) { return false; });
    });
    PreferenceStore& store = home.session->store();
    GameObject* map = home.player->Object(Player::kContinentPanel);
    map->SetShown(true);
    map->SetShown(false);
    SetLevels(store, [&](int n, int k, int c) { return CountsCategory(categories, n, k, c); });

    auto show = [&] {
      const auto start = Clock::now();
      map->SetShown(true);
      return NanosSince(start);
    };
    auto sets = [&] {
      std::int32_t counters[territory::kTerritories] = {};
      const auto start = Clock::now();
      for (int n = 0; n < territory::kTerritoryNumbers; ++n) {
        for (int k = 0; k < territory::kCategories; ++k) {
          for (int c = 0; c < territory::kContinents; ++c) {
            if (!CountsCategory(categories, n, k, c)) continue;
            const int t = territory::TerritoryIndex(c, n);
            store.SetString(baseline.markers[n][k][c], territory::kCompletionValue);
            store.SetInt(baseline.counters[t], ++counters[t]);
          }
        }
      }
      return NanosSince(start);
    };
    const double showNs = times.Time(show, sets);
    if (Markers(store) != categories) {
      state.SkipWithError("the showing did not count the expected categories");
      break;
    }
    state.SetIterationTime(showNs * 1e-9);
  }
  times.Report(state, "show_ns", "sets_ns", kShowBudgetNs);
}

// Each iteration opens a new game: fewer of them on a save file, whose opening costs more.
void CountingFamily(benchmark::internal::Benchmark* b, StoreKind kind, int iterations) {
  b->ArgNames({"store", "categories"})
      ->Args({kind, 1})
      ->Args({kind, 18})
      ->UseManualTime()
      ->Iterations(iterations)
      ->Unit(benchmark::kNanosecond);
}
BENCHMARK(BM_ContinentMapShowCounting)->Apply([](benchmark::internal::Benchmark* b) {
  CountingFamily(b, kMemory, 1000);
});
BENCHMARK(BM_ContinentMapShowCounting)->Apply([](benchmark::internal::Benchmark* b) {
  CountingFamily(b, kSqlite, 300);
});

// ---------------------------------------------------------------------------------------------
// One purchase, pressed on North America 1's product tab, against what it must write: the new
// balance and the new level, two PreferenceStore::SetInt calls on the same store, timed in the
// same iteration (see PairedTimes). The budget is 1 µs over those two sets. Every third
// purchase of a stat puts it at the top, so the levels are put back (untimed) and the tab
// shown again to reload them.

constexpr double kPurchaseBudgetNs = 1000;

void BM_Purchase(benchmark::State& state) {
  const auto kind = static_cast<StoreKind>(state.range(0));
  LabelStore(state);
  ScratchDir dir;
  Home home = AtHome(kind, dir);
  Player& p = *home.player;
  PreferenceStore& store = home.session->store();
  store.SetInt(keys::kCurrentMoney, 1'000'000);
  if (!p.OpenTerritory(territory::kNorthAmerica, territory::kFirstTerritory)) {
    state.SkipWithError("could not reach North America 1");
    return;
  }
  const std::string tab = Player::PagePath(territory::kNorthAmerica, 0) + "/producttab";
  GameObject* tabView = p.Object(tab);
  Button* buy[territory::kStatsPerCategory];
  for (int s = 0; s < territory::kStatsPerCategory; ++s) {
    buy[s] = p.FindButton(tab + "/" + std::string(territory::kStats[territory::kProduct][s].key) +
                          "/buyBtn");
  }
  auto reset = [&] {
    for (int s = 0; s < territory::kStatsPerCategory; ++s) {
      store.SetInt(LevelKey(0, territory::kProduct, territory::kNorthAmerica, s),
                   territory::kSeededLevel[territory::kProduct]);
    }
    store.SetInt(keys::kCurrentMoney, 1'000'000);
    tabView->SetShown(false);
    tabView->SetShown(true);
  };
  reset();
  PairedTimes times;
  std::int64_t bought = 0;
  const int perReset = territory::kStatsPerCategory *
                       (territory::kTopLevel - territory::kSeededLevel[territory::kProduct]);
  for (auto _ : state) {
    if (bought > 0 && bought % perReset == 0) reset();
    const int s = static_cast<int>(bought % territory::kStatsPerCategory);
    const std::string_view levelKey = LevelKey(0, territory::kProduct, territory::kNorthAmerica, s);
    const std::int32_t moneyBefore = store.GetInt(keys::kCurrentMoney);

    // The same two keys written with the values they hold, so the baseline leaves the game as
    // it found it. Half the iterations write them before the purchase and half after, so that
    // neither side always follows the other's commit.
    auto twoSets = [&] {
      const std::int32_t money = store.GetInt(keys::kCurrentMoney);
      const std::int32_t level = store.GetInt(levelKey);
      const auto t0 = Clock::now();
      store.SetInt(keys::kCurrentMoney, money);
      store.SetInt(levelKey, level);
      return NanosSince(t0);
    };
    auto press = [&] {
      const auto t0 = Clock::now();
      buy[s]->Press();
      return NanosSince(t0);
    };
    const double purchase = times.Time(press, twoSets);
    const std::int32_t money = store.GetInt(keys::kCurrentMoney);

    if (money >= moneyBefore) {
      state.SkipWithError("a purchase did not go through");
      break;
    }
    state.SetIterationTime(purchase * 1e-9);
    ++bought;
  }
  times.Report(state, "purchase_ns", "two_sets_ns", kPurchaseBudgetNs);
}
BENCHMARK(BM_Purchase)
    ->ArgName("store")
    ->Arg(kMemory)
    ->Arg(kSqlite)
    ->UseManualTime()
    ->Unit(benchmark::kNanosecond);

// ---------------------------------------------------------------------------------------------
// Allocations of frames in which nothing changes, counted by the replaced operator new above.
//   screen=0: the home panel, idle.
//   screen=1: North America 1's page, idle.
//   screen=2: the click battle, tapped on every eighth frame; not idle (the countdown, the
//             meter and their labels change), reported for comparison. A battle that ends is
//             started again, untimed.

void BM_FrameAllocations(benchmark::State& state) {
  const int screen = static_cast<int>(state.range(0));
  static constexpr const char* kLabels[] = {"home, idle", "territory page, idle",
                                            "click battle, tapping"};
  state.SetLabel(kLabels[screen]);
  ScratchDir dir;
  Home home = AtHome(kMemory, dir);
  Player& p = *home.player;
  if (screen >= 1 && !p.OpenTerritory(territory::kNorthAmerica, territory::kFirstTerritory)) {
    state.SkipWithError("could not reach North America 1");
    return;
  }
  const std::string fight = std::string(Player::kBattlePanel) + "/fightBtn";
  // Straight to the battle, as the end of a preparation routes there.
  auto enterBattle = [&] {
    turf::Loading::instance->setscreen(turf::kBattleScreen);
    p.Object("Gameplay/Loading")->SetShown(true);
    p.LandOn(Player::kBattlePanel);
  };
  if (screen == 2) enterBattle();
  // The feedback every front end runs after each frame is counted with the frame.
  NoSettings settings;
  turf::render::FrameFeedback feedback(settings, false);
  feedback.Update(p.engine());
  p.Seconds(1.0);  // let anything a first showing grows settle
  feedback.Update(p.engine());

  std::uint64_t allocations = 0;
  std::uint64_t frames = 0;
  std::uint64_t endingAllocations = 0;
  std::uint64_t endings = 0;
  for (auto _ : state) {
    Button* tap = nullptr;
    if (screen == 2) {
      if (!p.Active(Player::kBattlePanel)) {
        state.PauseTiming();
        p.Until([&] { return !p.Active("Gameplay/Loading"); });
        enterBattle();
        state.ResumeTiming();
      }
      if ((frames + endings) % 8 == 0) tap = p.FindButton(fight);
    }
    const std::uint64_t before = gAllocations.load(std::memory_order_relaxed);
    if (tap != nullptr) p.engine().QueuePress(*tap);
    p.engine().RunFrame(kFrame);
    feedback.Update(p.engine());
    const std::uint64_t made = gAllocations.load(std::memory_order_relaxed) - before;
    // The frame that ends a battle routes away from it (the loading screen starts its routine):
    // counted apart from the frames of the battle itself.
    if (screen == 2 && !p.Active(Player::kBattlePanel)) {
      endingAllocations += made;
      ++endings;
    } else {
      allocations += made;
      ++frames;
    }
  }
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["allocations"] = static_cast<double>(allocations);
  state.counters["allocs_per_frame"] =
      frames == 0 ? 0.0 : static_cast<double>(allocations) / static_cast<double>(frames);
  if (screen == 2) {
    state.counters["battles_ended"] = static_cast<double>(endings);
    state.counters["allocs_per_ending"] =
        endings == 0 ? 0.0 : static_cast<double>(endingAllocations) / static_cast<double>(endings);
  }
}
BENCHMARK(BM_FrameAllocations)->ArgName("screen")->Arg(0)->Arg(1)->Arg(2);

// The sound device's side: the theme and the effects mixed into 512-frame buffers (the
// desktop's), a hit every 100 ms and every effect at once every second on top. Reports the
// time a buffer takes against the 11.6 ms it lasts, and the allocations of all the buffers.
void BM_MixEffects(benchmark::State& state) {
  constexpr int kRate = 44100;
  constexpr std::size_t kBuffer = 512;
  const turf::sound::EffectBank bank = turf::sound::SynthesiseEffects(kRate);
  const turf::sound::Pcm theme = turf::sound::SynthesiseTheme(kRate);
  turf::sound::SoundMixer mixer(bank);
  mixer.SetMusic(theme.samples.data(), theme.frames());
  mixer.SetMusicPlaying(true);
  std::vector<std::int16_t> out(kBuffer * 2);
  std::uint64_t buffers = 0;
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const std::uint64_t before = gAllocations.load(std::memory_order_relaxed);
    if (buffers % 9 == 0) mixer.Trigger(turf::sound::Effect::Hit);
    if (buffers % 86 == 0) {
      for (std::size_t e = 0; e < turf::sound::kEffectCount; ++e) {
        mixer.Trigger(static_cast<turf::sound::Effect>(e));
      }
    }
    mixer.Render(out.data(), kBuffer);
    allocations += gAllocations.load(std::memory_order_relaxed) - before;
    ++buffers;
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["buffers"] = static_cast<double>(buffers);
  state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_MixEffects);

}  // namespace
