/*
 * Converts between the tool's code page 437 texts and the UTF-8 of its streams. Out and Err
 * convert and add the line feed; the raw variants write the bytes given.
 */
#include "cli/cli_output.h"

#include "text/cp437.h"

namespace varnelle {

std::string ForTerminal(std::string_view cp437) {
  std::string text;
  AppendCp437AsUtf8(cp437, &text, ' ');
  return text;
}

std::string Echo(std::string_view utf8) {
  std::string out;
  size_t pos = 0;
  while (pos < utf8.size()) {
    long c = DecodeUtf8(utf8, &pos);
    int b = c < 0 ? -1 : UnicodeToCp437(static_cast<char32_t>(c));
    // Zero is refused along with -1, so a NUL in the input shows as "?" as well.
    out.push_back(b <= 0 ? '?' : static_cast<char>(b));
  }
  return out;
}

std::string EchoValue(std::string_view utf8) {
  constexpr size_t kShown = 60;
  std::string out = Echo(utf8);
  // Cut after Echo, when one byte is one character: 61 characters become 60 and "...".
  if (out.size() > kShown) out.replace(kShown, std::string::npos, "...");
  return out;
}

void CliOutput::Out(std::string_view cp437) const { OutRaw(ForTerminal(cp437) + '\n'); }

void CliOutput::Err(std::string_view cp437) const { ErrRaw(ForTerminal(cp437) + '\n'); }

void CliOutput::OutRaw(std::string_view utf8) const { std::fwrite(utf8.data(), 1, utf8.size(), out_); }

void CliOutput::ErrRaw(std::string_view utf8) const { std::fwrite(utf8.data(), 1, utf8.size(), err_); }

// fflush reports what was still buffered, ferror an earlier write that failed.
bool CliOutput::OutDelivered() const { return std::fflush(out_) == 0 && std::ferror(out_) == 0; }

}  // namespace varnelle
