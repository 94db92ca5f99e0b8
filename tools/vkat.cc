// vkat: the catalogue store from the command line (see cli/vkat.h).
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_output.h"
#include "cli/vkat.h"
#include "platform/file_size_signal.h"

int main(int argc, char** argv) {
  varnelle::IgnoreFileSizeSignal();
  const varnelle::CliOutput io(stdout, stderr);
  return varnelle::RunVkat(std::vector<std::string>(argv + 1, argv + argc), io);
}
