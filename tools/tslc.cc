// tslc: compiles the screen sources of a folder into a screen library, or
// writes the sources of a library back into a folder.
//
//   tslc compile SCREENS_DIR OUT.TSL
//   tslc decompile IN.TSL OUT_DIR
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tui/screen_source.h"

namespace fs = std::filesystem;

namespace {

bool ReadWholeFile(const fs::path& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  *text = s.str();
  return !in.bad();
}

// Closing before the check matters: buffered bytes may reach the file only then, so a write that
// fails late still makes this return false.
bool WriteWholeFile(const fs::path& path, const void* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  out.close();
  return out.good();
}

int Compile(const fs::path& dir, const fs::path& output) {
  std::vector<varnelle::ScreenSource> sources;
  std::error_code ec;
  for (const fs::directory_entry& item : fs::directory_iterator(dir, ec)) {
    if (!item.is_regular_file() || item.path().extension() != ".txt") continue;
    varnelle::ScreenSource source{item.path().filename().string(), {}};
    if (!ReadWholeFile(item.path(), &source.text)) {
      std::fprintf(stderr, "tslc: cannot read %s\n", item.path().c_str());
      return 1;
    }
    sources.push_back(std::move(source));
  }
  // The iterator's constructor sets ec when the folder cannot be opened and yields an end
  // iterator, so the loop is skipped and the error surfaces here.
  if (ec) {
    std::fprintf(stderr, "tslc: cannot list %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  // Directory order is unspecified; sorting by file name hands the compiler the same sequence on
  // every machine.
  std::sort(sources.begin(), sources.end(),
            [](const auto& a, const auto& b) { return a.fileName < b.fileName; });
  std::vector<uint8_t> library;
  std::string error;
  if (!varnelle::CompileSources(sources, &library, &error)) {
    // The error begins with the source's file name, so joining it to dir gives a full path, as in
    // src/02-small.txt:8: and the message.
    std::fprintf(stderr, "%s\n", (dir / error).c_str());
    return 1;
  }
  if (!WriteWholeFile(output, library.data(), library.size())) {
    std::fprintf(stderr, "tslc: cannot write %s\n", output.c_str());
    return 1;
  }
  return 0;
}

int Decompile(const fs::path& input, const fs::path& dir) {
  std::string bytes;
  if (!ReadWholeFile(input, &bytes)) {
    std::fprintf(stderr, "tslc: cannot read %s\n", input.c_str());
    return 1;
  }
  std::vector<varnelle::ScreenSource> sources;
  std::string error;
  // A view into bytes, not a copy, so bytes must stay unchanged while it is used.
  std::span<const uint8_t> library(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (!varnelle::DecompileLibrary(library, &sources, &error)) {
    std::fprintf(stderr, "%s: %s\n", input.c_str(), error.c_str());
    return 1;
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  for (const varnelle::ScreenSource& s : sources) {
    if (!WriteWholeFile(dir / s.fileName, s.text.data(), s.text.size())) {
      std::fprintf(stderr, "tslc: cannot write %s\n", (dir / s.fileName).c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "compile") return Compile(args[1], args[2]);
  if (args.size() == 3 && args[0] == "decompile") return Decompile(args[1], args[2]);
  std::fprintf(stderr,
               "usage: tslc compile SCREENS_DIR OUT.TSL\n"
               "       tslc decompile IN.TSL OUT_DIR\n");
  return 2;
}
