#include "chooser/catalog_directory.h"

#include <algorithm>

namespace varnelle {

std::string NormaliseDirectory(DosFiles& dos, std::string_view typed) {
  std::string directory = dos.ExpandPath(typed).substr(0, kMaxDirectoryLength);
  if (!directory.empty() && directory.back() != '\\') {
    directory += '\\';
    directory.resize(std::min<size_t>(directory.size(), kMaxDirectoryLength));
  }
  // Up to the parent, as often as it takes: a path cut at 67 may end in a
  // backslash at column 66, which the field could not show whole.
  while (directory.size() > static_cast<size_t>(kDirectoryFieldWidth)) {
    directory.pop_back();
    while (!directory.empty() && directory.back() != '\\') directory.pop_back();
  }
  return directory;
}

}  // namespace varnelle
