// The totals of a benchmark that times its subject and, in the same
// iteration, the least work it could be compared with: the subject's time
// is the iteration's, the other's average and the ratio become counters.
#ifndef VARNELLE_BENCH_SIDE_BY_SIDE_H_
#define VARNELLE_BENCH_SIDE_BY_SIDE_H_

#include <benchmark/benchmark.h>

#include <string>

namespace varnelle {

struct SideBySide {
  double subject = 0;
  double floor = 0;

  void Add(benchmark::State& state, double subjectSeconds, double floorSeconds) {
    subject += subjectSeconds;
    floor += floorSeconds;
    state.SetIterationTime(subjectSeconds);
  }

  // floorUs: the other's average in microseconds; ratio: subject over it.
  void Report(benchmark::State& state, const std::string& floorUs, const std::string& ratio) const {
    state.counters[floorUs] = benchmark::Counter(floor * 1e6, benchmark::Counter::kAvgIterations);
    state.counters[ratio] = floor > 0 ? subject / floor : 0;
  }
};

}  // namespace varnelle

#endif  // VARNELLE_BENCH_SIDE_BY_SIDE_H_
