/*
 * Converts each parameter separately, so one failure leaves the others converted.
 */
#include "app/program_arguments.h"

#include <utility>

#include "text/cp437.h"

namespace varnelle {

std::vector<std::string> ProgramArguments(int argc, const char* const* argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    std::string cp437;
    // The raw bytes replace whatever a failed conversion left.
    if (!Utf8ToCp437(argv[i], &cp437)) cp437 = argv[i];
    args.push_back(std::move(cp437));
  }
  return args;
}

}  // namespace varnelle
