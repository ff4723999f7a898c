#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <vector>

namespace turf::bench {

using Clock = std::chrono::steady_clock;

inline double NanosSince(Clock::time_point start) {
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

// The middle value (the mean of the two middle ones for an even count); 0 for none.
double Median(std::vector<double> values);

// Single-shot timings of a measured operation and of its baseline, taken in the same iteration
// in alternating order, because the machines this runs on are shared and their speed drifts
// from one minute to the next. Medians, because a few iterations meet the machine's other work
// or a checkpoint of the save file. Whichever side runs second is slower on a save file (its
// commits follow the other's), so each side is compared with the other in the same place:
// measured first against baseline first, measured second against baseline second, and the two
// differences averaged.
class PairedTimes {
 public:
  // Runs both (each returns its own time in ns), measured first on every other call; returns
  // the measured time.
  double Time(const std::function<double()>& measured, const std::function<double()>& baseline);

  bool empty() const { return measured_.empty(); }
  double MedianMeasured() const { return Median(measured_); }
  double MedianBaseline() const { return Median(baseline_); }
  double OverFirst() const { return Side(measuredFirst_, baselineFirst_); }
  double OverSecond() const { return Side(measuredSecond_, baselineSecond_); }
  // With a single iteration only one place was measured.
  double Over() const;

  // The counters: both medians, what the measured side costs over its baseline (in each place
  // and together) and that against the budget.
  void Report(benchmark::State& state, const char* measured, const char* baseline,
              double budgetNs) const;

 private:
  void Add(double measured, double baseline, bool measuredFirst);
  static double Side(const std::vector<double>& measured, const std::vector<double>& baseline);

  std::vector<double> measured_, baseline_;
  std::vector<double> measuredFirst_, measuredSecond_, baselineFirst_, baselineSecond_;
};

}  // namespace turf::bench
