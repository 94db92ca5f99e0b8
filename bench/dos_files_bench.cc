// Loading a catalogue-shaped file through HostDosFiles: the block count at
// offset 118, then for every block a 3-byte prefix followed by its data, as
// the store reads it. The argument is the read-ahead size (0: none).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "platform/host_dos_files.h"
#include "text/little_endian.h"

namespace varnelle {
namespace {

constexpr int kBlocks = 2500;

// Writes a file of kBlocks record blocks of 100 to 739 data bytes.
std::string WriteCatalogueLikeFile(const std::string& directory) {
  std::string content(kBlockCountOffset, '\0');
  AppendLe16(&content, kBlocks);
  uint32_t seed = 12345;
  for (int i = 0; i < kBlocks; ++i) {
    seed = seed * 1103515245 + 12345;
    uint16_t length = static_cast<uint16_t>(100 + (seed >> 16) % 640);
    AppendLe16(&content, length);
    content += '\x01';
    content.append(length, static_cast<char>('A' + i % 26));
  }
  std::string path = directory + "/BENCH.KAT";
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

void BM_LoadCatalogueBlocks(benchmark::State& state) {
  char name[] = "/tmp/vbenchXXXXXX";
  std::string directory = mkdtemp(name);
  WriteCatalogueLikeFile(directory);
  HostDosFilesOptions options;
  options.working_directory = directory;
  options.read_ahead = static_cast<size_t>(state.range(0));
  HostDosFiles dos(std::move(options));
  std::vector<char> data(65536);
  int64_t bytes = 0;
  for (auto _ : state) {
    FileHandle h;
    if (dos.Open("BENCH.KAT", OpenMode::kRead, &h) != dos::kOk) {
      state.SkipWithError("cannot open the file");
      break;
    }
    uint8_t prefix[3];
    uint32_t done = 0;
    dos.Seek(h, kBlockCountOffset);
    dos.Read(h, prefix, 2, &done);
    int count = ReadLe16(prefix);
    for (int i = 0; i < count; ++i) {
      dos.Read(h, prefix, 3, &done);
      uint32_t length = ReadLe16(prefix);
      dos.Read(h, data.data(), length, &done);
      bytes += 3 + done;
    }
    benchmark::DoNotOptimize(data.data());
    dos.Close(h);
  }
  state.SetBytesProcessed(bytes);
  std::filesystem::remove_all(directory);
}
BENCHMARK(BM_LoadCatalogueBlocks)->Arg(0)->Arg(512)->Arg(4096)->Arg(16384);

}  // namespace
}  // namespace varnelle
