// Finding the catalogues of a directory: the ".KAT" files whose header
// text is a catalogue's, each with its description, sorted by name.
#ifndef VARNELLE_CHOOSER_CATALOG_SCAN_H_
#define VARNELLE_CHOOSER_CATALOG_SCAN_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_files.h"

namespace varnelle {

inline constexpr size_t kMaxListedCatalogs = 100;

struct ListedCatalog {
  std::string name;         // without ".KAT"
  std::string description;  // up to 40 characters
};

enum class ScanResult {
  kListed,       // the directory was read (the list may be empty)
  kNoDirectory,  // it does not exist, or its drive cannot be read
};

// Lists the catalogues of directory (a full path ending in a backslash):
// the first 100 that DOS finds, sorted by name. Files that cannot be read
// or are not catalogues are left out.
ScanResult ScanCatalogFiles(DosFiles& dos, std::string_view directory, std::vector<ListedCatalog>* found);

}  // namespace varnelle

#endif  // VARNELLE_CHOOSER_CATALOG_SCAN_H_
