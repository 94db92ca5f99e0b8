// The directory the file chooser lists: a full DOS path ending in a
// backslash that fits the chooser's 65-column field.
#ifndef VARNELLE_CHOOSER_CATALOG_DIRECTORY_H_
#define VARNELLE_CHOOSER_CATALOG_DIRECTORY_H_

#include <string>
#include <string_view>

#include "platform/dos_files.h"

namespace varnelle {

inline constexpr int kMaxDirectoryLength = 67;
inline constexpr int kDirectoryFieldWidth = 65;

// Expands the typed directory (drive and current directory where missing),
// ends it with a backslash, and falls back to a parent while it is longer
// than the field.
std::string NormaliseDirectory(DosFiles& dos, std::string_view typed);

}  // namespace varnelle

#endif  // VARNELLE_CHOOSER_CATALOG_DIRECTORY_H_
