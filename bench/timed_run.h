// Whole-process runs for the benchmarks that compare a tool with another
// program: the wall time of one run, its standard output thrown away.
#ifndef VARNELLE_BENCH_TIMED_RUN_H_
#define VARNELLE_BENCH_TIMED_RUN_H_

#include <chrono>
#include <string>
#include <vector>

namespace varnelle {

// Runs a program found on PATH (or by its path); the seconds it took, or a
// negative number when it could not run or failed.
double TimedRun(std::vector<std::string> args);

// Seconds since a moment of the steady clock.
inline double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace varnelle

#endif  // VARNELLE_BENCH_TIMED_RUN_H_
