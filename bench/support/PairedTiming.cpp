/*
 * Runs an operation and its baseline back to back and turns the samples into medians and
 * differences. Each sample is stored twice, in its side's overall list and in a list for the place
 * it ran in, so that Over can compare like with like. The length of the overall list also decides
 * which side runs first in the next pair.
 */
#include "PairedTiming.h"

#include <algorithm>

namespace turf::bench {

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  // Four sorted values give mid 2, so indexes 1 and 2 are averaged; three give mid 1, the middle
  // itself.
  return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

double PairedTimes::Time(const std::function<double()>& measured,
                         const std::function<double()>& baseline) {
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

void PairedTimes::Add(double measured, double baseline, bool measuredFirst) {
  (measuredFirst ? measuredFirst_ : measuredSecond_).push_back(measured);
  (measuredFirst ? baselineSecond_ : baselineFirst_).push_back(baseline);
  measured_.push_back(measured);
  baseline_.push_back(baseline);
}

double PairedTimes::Over() const {
  if (measuredSecond_.empty() || baselineSecond_.empty()) return OverFirst();
  return (OverFirst() + OverSecond()) / 2;
}

void PairedTimes::Report(benchmark::State& state, const char* measured, const char* baseline,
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

double PairedTimes::Side(const std::vector<double>& measured, const std::vector<double>& baseline) {
  // Median gives 0 for an empty list, so subtracting without this check would pass off one side's
  // whole time as the difference.
  if (measured.empty() || baseline.empty()) return 0;
  return Median(measured) - Median(baseline);
}

}  // namespace turf::bench
