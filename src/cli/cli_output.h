// Where a command-line tool writes: its results on one stream, its messages
// on another. Texts are given in code page 437 and leave as UTF-8.
#ifndef VARNELLE_CLI_CLI_OUTPUT_H_
#define VARNELLE_CLI_CLI_OUTPUT_H_

#include <cstdio>
#include <string>
#include <string_view>

#include "text/strings.h"

namespace varnelle {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// The UTF-8 form of a code-page-437 text for a terminal (a damaged file may
// hold zero bytes in its texts: they show as spaces).
std::string ForTerminal(std::string_view cp437);

// User input quoted in a message: what code page 437 lacks, or what is not
// UTF-8, shows as "?".
std::string Echo(std::string_view utf8);
// A value read from an input file, quoted as Echo quotes it: its first 60
// characters, then "..." when there are more, so that a huge field makes a
// message of one line.
std::string EchoValue(std::string_view utf8);

class CliOutput {
 public:
  CliOutput(std::FILE* out, std::FILE* err) : out_(out), err_(err) {}

  // One line of result, one line of message (code page 437).
  void Out(std::string_view cp437) const;
  void Err(std::string_view cp437) const;
  // Text already in UTF-8, as it is.
  void OutRaw(std::string_view utf8) const;
  void ErrRaw(std::string_view utf8) const;
  // Flushes the results; false when any of them did not reach the stream.
  bool OutDelivered() const;

 private:
  std::FILE* out_;
  std::FILE* err_;
};

}  // namespace varnelle

#endif  // VARNELLE_CLI_CLI_OUTPUT_H_
