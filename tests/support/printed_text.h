// What an object's Print(const CliOutput&) sends to the result stream.
#ifndef VARNELLE_TESTS_SUPPORT_PRINTED_TEXT_H_
#define VARNELLE_TESTS_SUPPORT_PRINTED_TEXT_H_

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/cli_output.h"

namespace varnelle {

template <typename Printable>
std::string PrintedText(const Printable& printable) {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  printable.Print(CliOutput(out, stderr));
  std::fclose(out);
  std::string printed(text, size);
  std::free(text);
  return printed;
}

}  // namespace varnelle

#endif  // VARNELLE_TESTS_SUPPORT_PRINTED_TEXT_H_
