// What the game's own logic costs, with no drawing: a whole ten-minute session played at
// full speed, showing the continent map, a purchase, and the allocations of frames in which
// nothing changes. Every figure that has a target is printed next to the baseline it is
// judged against, measured in the same run, because the machines this runs on are shared
// and their speed drifts from one minute to the next.
//
// Saves go to $TURF_BENCH_DIR (default: the system temp directory), like the store's bench.
//
// In order: the store kinds; the ten-minute session; the new player at home that the later
// benchmarks start from, with their level and marker helpers; the continent map's showing,
// writing nothing and counting; a purchase; allocations of still frames; the sound mixer.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "feedback/FrameFeedback.h"
#include "flow/Loading.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "platform/SqliteStore.h"
#include "scenes/GameSession.h"
#include "sound/MusicSynth.h"
#include "sound/SoundEffects.h"
#include "sound/SoundMixer.h"
#include "state/SaveKeys.h"
#include "support/AllocationCount.h"
#include "support/PairedTiming.h"
#include "support/ScratchDir.h"
#include "support/ScriptedPlayer.h"
#include "territories/Territories.h"

namespace {
// The feedback's settings, for the benchmarks: kept nowhere.
class NoSettings : public turf::render::SettingsStore {
 public:
  bool muted() const override { return false; }
  void SetMuted(bool) override {}
};

using turf::Button;
using turf::GameObject;
using turf::GameSession;
using turf::PreferenceStore;
using turf::bench::AllocationsSoFar;
using turf::bench::Clock;
using turf::bench::kFrame;
using turf::bench::NanosSince;
using turf::bench::PairedTimes;
using turf::bench::ScratchDir;
using turf::bench::ScriptedPlayer;
namespace territory = turf::territory;
namespace keys = turf::keys;

// Where the save files live: the kind of store is the benchmark's argument.
enum StoreKind : int { kMemory = 0, kSqlite = 1 };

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

// ---------------------------------------------------------------------------------------------
// A ten-minute session of a new player: the first run, then rounds of earning with "+1" at four
// taps a second, a territory page with purchases, a battle every other round (ten seconds of
// preparation and ten of fixed-tick tapping), and the loading runs between. The whole thing,
// from opening the save to closing the game, against the ten minutes it takes to play.

constexpr double kSessionSeconds = 600.0;

void BM_TenMinuteSession(benchmark::State& state) {
  const auto kind = static_cast<StoreKind>(state.range(0));
  LabelStore(state);
  ScratchDir dir("turf-game-bench");
  double wallNanos = 0;
  double gameSeconds = 0;
  std::uint64_t frames = 0, purchases = 0, battles = 0, victories = 0, taps = 0, missed = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    auto session = std::make_unique<GameSession>(MakeStore(kind, dir), 1);
    ScriptedPlayer p(*session);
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
  std::unique_ptr<ScriptedPlayer> player;
};

Home AtHome(StoreKind kind, ScratchDir& dir,
            const std::function<void(PreferenceStore&)>& prefill = nullptr) {
  auto store = MakeStore(kind, dir);
  if (prefill) prefill(*store);
  Home home;
  home.session = std::make_unique<GameSession>(std::move(store), 1);
  home.player = std::make_unique<ScriptedPlayer>(*home.session);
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
  ScratchDir dir("turf-game-bench");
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
  GameObject* map = home.player->Object(ScriptedPlayer::kContinentPanel);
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
  ScratchDir dir("turf-game-bench");
  const BaselineKeys baseline;
  PairedTimes times;
  for (auto _ : state) {
    Home home = AtHome(kind, dir, [](PreferenceStore& store) {
      SetLevels(store, [](int, int, int) { return false; });
    });
    PreferenceStore& store = home.session->store();
    GameObject* map = home.player->Object(ScriptedPlayer::kContinentPanel);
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
  ScratchDir dir("turf-game-bench");
  Home home = AtHome(kind, dir);
  ScriptedPlayer& p = *home.player;
  PreferenceStore& store = home.session->store();
  store.SetInt(keys::kCurrentMoney, 1'000'000);
  if (!p.OpenTerritory(territory::kNorthAmerica, territory::kFirstTerritory)) {
    state.SkipWithError("could not reach North America 1");
    return;
  }
  const std::string tab = ScriptedPlayer::PagePath(territory::kNorthAmerica, 0) + "/producttab";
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
// Allocations of frames in which nothing changes, counted by the replaced operator new
// (support/AllocationCount.cpp).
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
  ScratchDir dir("turf-game-bench");
  Home home = AtHome(kMemory, dir);
  ScriptedPlayer& p = *home.player;
  if (screen >= 1 && !p.OpenTerritory(territory::kNorthAmerica, territory::kFirstTerritory)) {
    state.SkipWithError("could not reach North America 1");
    return;
  }
  const std::string fight = std::string(ScriptedPlayer::kBattlePanel) + "/fightBtn";
  // Straight to the battle, as the end of a preparation routes there.
  auto enterBattle = [&] {
    turf::Loading::instance->setscreen(turf::kBattleScreen);
    p.Object("Gameplay/Loading")->SetShown(true);
    p.LandOn(ScriptedPlayer::kBattlePanel);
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
      if (!p.Active(ScriptedPlayer::kBattlePanel)) {
        state.PauseTiming();
        p.Until([&] { return !p.Active("Gameplay/Loading"); });
        enterBattle();
        state.ResumeTiming();
      }
      if ((frames + endings) % 8 == 0) tap = p.FindButton(fight);
    }
    const std::uint64_t before = AllocationsSoFar();
    if (tap != nullptr) p.engine().QueuePress(*tap);
    p.engine().RunFrame(kFrame);
    feedback.Update(p.engine());
    const std::uint64_t made = AllocationsSoFar() - before;
    // The frame that ends a battle routes away from it (the loading screen starts its routine):
    // counted apart from the frames of the battle itself.
    if (screen == 2 && !p.Active(ScriptedPlayer::kBattlePanel)) {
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
    const std::uint64_t before = AllocationsSoFar();
    if (buffers % 9 == 0) mixer.Trigger(turf::sound::Effect::Hit);
    if (buffers % 86 == 0) {
      for (std::size_t e = 0; e < turf::sound::kEffectCount; ++e) {
        mixer.Trigger(static_cast<turf::sound::Effect>(e));
      }
    }
    mixer.Render(out.data(), kBuffer);
    allocations += AllocationsSoFar() - before;
    ++buffers;
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["buffers"] = static_cast<double>(buffers);
  state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_MixEffects);

}  // namespace
