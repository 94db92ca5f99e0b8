// Showing library screens: a full 80 x 25 page of text expanded from the
// resident part, and the same page read from the file each time (one seek
// and one read of the buffer), as every help page and large screen is.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/host_dos_files.h"
#include "tui/screen_library.h"
#include "tui/screen_source.h"

namespace varnelle {
namespace {

// A help-page-like screen: a frame, lines of words, a few coloured words.
SourceEntry Page(int number, bool resident) {
  SourceEntry e;
  e.number = number;
  e.fileName = std::to_string(number) + "-page.txt";
  e.table = 1;
  e.resident = resident;
  e.width = 80;
  e.height = 25;
  const std::string words = "Les fiches du catalogue se consultent par titre ou par mot-cl\x82. ";
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 80; ++c) {
      const bool frame = r == 0 || r == 24 || c == 0 || c == 79;
      e.characters.push_back(frame ? 0xC4 : (r % 3 == 0 ? ' ' : static_cast<uint8_t>(words[(r * 7 + c) % words.size()])));
      e.indexes.push_back(frame ? 1 : (c % 17 < 4 ? 2 : 0));
    }
  }
  return e;
}

std::string WriteLibrary(const std::string& directory) {
  SourceEntry table;
  table.number = 1;
  table.isTable = true;
  table.fileName = "01-t.txt";
  table.colour = {0x17, 0x1B, 0x1E};
  table.mono = {0x07, 0x07, 0x0F};
  std::vector<uint8_t> bytes;
  std::string error;
  BuildLibrary({table, Page(29, true), Page(30, false)}, &bytes, &error);
  std::ofstream(directory + "/QUINTAR.TSL", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return directory;
}

// Argument: the entry shown, 29 resident or 30 from the file.
void BM_ShowScreen(benchmark::State& state) {
  char name[] = "/tmp/vbenchXXXXXX";
  const std::string directory = WriteLibrary(mkdtemp(name));
  HostDosFilesOptions options;
  options.working_directory = directory;
  HostDosFiles dos(std::move(options));
  ScreenLibrary library(dos);
  if (library.OpenScreenLibrary("QUINTAR.TSL", [] {}) != 0) {
    state.SkipWithError("cannot open the library");
    return;
  }
  Screen screen;
  for (auto _ : state) {
    library.ShowScreen(screen, 1, 1, static_cast<uint8_t>(state.range(0)));
    benchmark::DoNotOptimize(screen.memory.data());
  }
  state.SetItemsProcessed(state.iterations());
  std::filesystem::remove_all(directory);
}
BENCHMARK(BM_ShowScreen)->Arg(29)->Arg(30);

}  // namespace
}  // namespace varnelle
