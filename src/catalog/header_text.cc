/*
 * Builds the fixed-size header text and splits it back into lines, with one signature constant
 * serving both writing and recognition.
 */
#include "catalog/header_text.h"

#include "catalog/catalog.h"

namespace varnelle {
namespace {
constexpr std::string_view kSignature = "CATALOGUE DE VARNELLE";
constexpr std::string_view kProductName = "Varnelle";
constexpr size_t kMaxProductName = 50;
constexpr size_t kMaxDescription = 40;
}  // namespace

std::string BuildHeaderText(std::string_view productName, std::string_view description) {
  std::string text(kSignature);
  text += "\r\n";
  text += productName.substr(0, kMaxProductName);
  text += "\r\n";
  text += description.substr(0, kMaxDescription);
  text += "\r\n\x1A";
  // The longest text is 21 + 2 + 50 + 2 + 40 + 3 = 118 bytes, exactly the block count's offset, so
  // this only pads.
  text.resize(kBlockCountOffset, '\0');
  return text;
}

std::array<std::string, 3> HeaderLines(std::string_view text) {
  text = text.substr(0, kBlockCountOffset);
  // The explicit length keeps the zero byte in the search set.
  size_t end = text.find_first_of(std::string_view("\x1A\0", 2));
  if (end != std::string_view::npos) text = text.substr(0, end);
  std::array<std::string, 3> lines;
  for (std::string& line : lines) {
    size_t eol = text.find("\r\n");
    line = text.substr(0, eol);
    // Once no line end is left, the remaining lines come out empty.
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 2);
  }
  return lines;
}

bool IsCatalogHeader(std::string_view fileStart) {
  const std::array<std::string, 3> lines = HeaderLines(fileStart);
  return lines[0] == kSignature && lines[1] == kProductName;
}

}  // namespace varnelle
