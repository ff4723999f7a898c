// What a set costs through the SQLite save file, next to the cheapest thing that could persist
// the same value: appending "key=value\n" to a file in the same directory with write(2).
//
// The files go to $TURF_BENCH_DIR (default: the system temp directory), so the comparison can
// be run on the disk the game's saves will live on.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/PreferenceStore.h"
#include "platform/SqliteStore.h"
#include "support/PairedTiming.h"
#include "support/ScratchDir.h"

namespace {

using turf::bench::Clock;
using turf::bench::Median;
using turf::bench::ScratchDir;

constexpr const char* kKey = "audio.music_volume";

// The baseline: one write(2) of the same key and value per set, optionally fdatasync'd.
class AppendLog {
 public:
  AppendLog(const std::string& path, bool sync) : sync_(sync) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
    if (fd_ < 0) throw std::runtime_error("cannot open " + path);
  }
  ~AppendLog() { ::close(fd_); }
  void Set(const char* key, int value) {
    char line[96];
    char* end = line;
    for (const char* k = key; *k != '\0'; ++k) *end++ = *k;
    *end++ = '=';
    end = std::to_chars(end, line + sizeof line - 1, value).ptr;
    *end++ = '\n';
    if (::write(fd_, line, static_cast<std::size_t>(end - line)) < 0) std::abort();
    if (sync_ && ::fdatasync(fd_) != 0) std::abort();
  }

 private:
  int fd_;
  bool sync_;
};

// A store shaped like the game's: a few hundred settings and progress values already saved.
std::unique_ptr<turf::PreferenceStore> OpenStore(const std::string& path, bool syncEveryWrite) {
  auto opened = turf::OpenSaveFile(path, turf::SaveOptions{.syncEveryWrite = syncEveryWrite});
  if (opened.status != turf::SaveOpenResult::Status::Ok) throw std::runtime_error(opened.message);
  auto store = std::make_unique<turf::PreferenceStore>(std::move(opened.backend));
  for (int i = 0; i < 300; ++i) {
    store->SetInt("territory." + std::to_string(i) + ".owner", i % 7);
  }
  store->SetString("player.name", "Commander");
  return store;
}

// Nanoseconds per append, measured over `count` appends in `dir` (median of three runs, so one
// hiccup of the disk doesn't skew the ratio).
double AppendNanos(const ScratchDir& dir, bool sync, std::int64_t count) {
  std::vector<double> runs(3);
  for (double& run : runs) {
    AppendLog log(dir.File(sync ? "calibrate-sync.log" : "calibrate.log"), sync);
    const auto start = Clock::now();
    for (std::int64_t i = 0; i < count; ++i) log.Set(kKey, static_cast<int>(i));
    run = std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
          static_cast<double>(count);
  }
  return Median(runs);
}

void BM_AppendWrite(benchmark::State& state) {
  ScratchDir dir("turf-store-bench");
  AppendLog log(dir.File("prefs.log"), state.range(0) != 0);
  int value = 0;
  for (auto _ : state) log.Set(kKey, ++value);
}
BENCHMARK(BM_AppendWrite)->ArgName("fdatasync")->Arg(0);
BENCHMARK(BM_AppendWrite)->ArgName("fdatasync")->Arg(1)->Iterations(300);

// Also reports `vs_append`: this benchmark's time per set over a write(2) append's, with the
// append measured right after, in the same directory, for as many sets.
void BM_SqliteSetInt(benchmark::State& state) {
  const bool fullSync = state.range(0) != 0;
  ScratchDir dir("turf-store-bench");
  auto store = OpenStore(dir.File("prefs.db"), fullSync);
  int value = 0;
  const auto start = Clock::now();
  for (auto _ : state) {
    if (!store->SetInt(kKey, ++value)) state.SkipWithError("SetInt failed");
  }
  const double setNanos = std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
                          static_cast<double>(state.iterations());
  const double appendNanos = AppendNanos(dir, fullSync, state.iterations());
  state.counters["append_ns"] = appendNanos;
  state.counters["vs_append"] = setNanos / appendNanos;
}
BENCHMARK(BM_SqliteSetInt)->ArgName("full_sync")->Arg(0)->MinTime(2.0);
BENCHMARK(BM_SqliteSetInt)->ArgName("full_sync")->Arg(1)->Iterations(300);

void BM_SqliteSetString(benchmark::State& state) {
  ScratchDir dir("turf-store-bench");
  auto store = OpenStore(dir.File("prefs.db"), false);
  const std::string names[] = {"Commander", "Field Marshal"};
  int i = 0;
  for (auto _ : state) {
    if (!store->SetString("player.name", names[++i & 1])) state.SkipWithError("SetString failed");
  }
}
BENCHMARK(BM_SqliteSetString);

// Reads never reach the disk; this is the in-memory lookup every frame of the game may do.
void BM_GetInt(benchmark::State& state) {
  ScratchDir dir("turf-store-bench");
  auto store = OpenStore(dir.File("prefs.db"), false);
  store->SetInt(kKey, 70);
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt(kKey));
}
BENCHMARK(BM_GetInt);

void BM_OpenSaveFile(benchmark::State& state) {
  ScratchDir dir("turf-store-bench");
  OpenStore(dir.File("prefs.db"), false);  // leaves a 300-entry save behind
  for (auto _ : state) {
    auto opened = turf::OpenSaveFile(dir.File("prefs.db"));
    if (opened.status != turf::SaveOpenResult::Status::Ok) state.SkipWithError("open failed");
    benchmark::DoNotOptimize(opened.backend->LoadAll());
  }
}
BENCHMARK(BM_OpenSaveFile)->Unit(benchmark::kMicrosecond);

}  // namespace
