// The text at the head of every catalogue file: how it is built, and how a
// file is recognised as a catalogue by it (the file chooser lists, and the
// store opens, only the files this recognises).
#ifndef VARNELLE_CATALOG_HEADER_TEXT_H_
#define VARNELLE_CATALOG_HEADER_TEXT_H_

#include <array>
#include <string>
#include <string_view>

namespace varnelle {

// The 118-byte header text of a catalogue file.
std::string BuildHeaderText(std::string_view productName, std::string_view description);

// The first three lines of the header text (signature, product name,
// description), read as text from the first bytes of a file: lines end in
// CR LF, the text at its end-of-text byte 0x1A or at the zeros after it.
std::array<std::string, 3> HeaderLines(std::string_view fileStart);

// True when the first bytes of a file carry a catalogue's header: the
// signature line and the product name "Varnelle", exactly.
bool IsCatalogHeader(std::string_view fileStart);

}  // namespace varnelle

#endif  // VARNELLE_CATALOG_HEADER_TEXT_H_
