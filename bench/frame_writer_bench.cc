// Cost of turning video memory into terminal bytes: a frame where every
// cell changed, and a frame where one cell changed.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/frame_writer.h"

namespace varnelle {
namespace {

// A screen of varied characters and attributes, shifted by seed so that
// two seeds differ in every cell.
Screen Pattern(int seed) {
  Screen s;
  for (size_t i = 0; i < kVideoBytes; i += 2) {
    s.memory[i] = static_cast<uint8_t>(0x20 + (i / 2 + seed) % 0xDF);
    s.memory[i + 1] = static_cast<uint8_t>(((i / 2 + seed) / 7) % 0x80);
  }
  return s;
}

void BM_FullScreenChange(benchmark::State& state) {
  Screen frames[2] = {Pattern(0), Pattern(1)};
  FrameWriter writer;
  std::string out;
  size_t bytes = 0;
  int n = 0;
  for (auto _ : state) {
    out.clear();
    writer.Render(frames[n++ & 1], &out);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes_per_frame"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FullScreenChange);

void BM_OneCellChange(benchmark::State& state) {
  Screen s = Pattern(0);
  FrameWriter writer;
  std::string out;
  writer.Render(s, &out);
  size_t bytes = 0;
  for (auto _ : state) {
    s.Char(12, 40) ^= 1;
    out.clear();
    writer.Render(s, &out);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes_per_frame"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OneCellChange);

}  // namespace
}  // namespace varnelle
