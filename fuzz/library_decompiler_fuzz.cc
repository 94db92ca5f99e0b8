// A screen library file turned back into sources, as tslc decompile does.
// The sources must compile again. The notes of a hostile file may hold
// text the sources cannot keep as it is (spaces around a table's use
// column), so a round trip is held exact from the first recompiled library
// on: its sources compile to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "tui/screen_source.h"

namespace {

using varnelle::ScreenSource;

std::vector<uint8_t> Compile(const std::vector<ScreenSource>& sources) {
  std::vector<uint8_t> library;
  std::string error;
  if (!varnelle::CompileSources(sources, &library, &error)) abort();
  return library;
}

std::vector<ScreenSource> Decompile(std::span<const uint8_t> library) {
  std::vector<ScreenSource> sources;
  std::string error;
  if (!varnelle::DecompileLibrary(library, &sources, &error)) abort();
  return sources;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<ScreenSource> sources;
  std::string error;
  if (!varnelle::DecompileLibrary(std::span<const uint8_t>(data, size), &sources, &error)) return 0;
  const std::vector<uint8_t> first = Compile(sources);
  if (Compile(Decompile(first)) != first) abort();
  return 0;
}
