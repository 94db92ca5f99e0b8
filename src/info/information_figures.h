// What the information screen shows of the open catalogue: where its file
// lives, how much room its disk has, and how the file's bytes divide
// between records and free blocks. Computed once, when the screen opens.
#ifndef VARNELLE_INFO_INFORMATION_FIGURES_H_
#define VARNELLE_INFO_INFORMATION_FIGURES_H_

#include <string>
#include <string_view>
#include <utility>

#include "catalog/catalog.h"
#include "platform/dos_files.h"

namespace varnelle {

// The texts for column 29, in code page 437; an empty text leaves its row
// as the screen drew it.
struct InformationFigures {
  std::string nameLine1;    // row 5
  std::string nameLine2;    // row 6: the rest of a long name
  std::string diskTotal;    // row 9
  std::string diskFree;     // row 10
  std::string records;      // row 13
  std::string fileSize;     // row 15
  std::string recordBytes;  // row 16
  std::string freeBytes;    // row 17
};

// A full name longer than 50 characters is cut after the last backslash
// among its first 50, the first line ending in "+".
std::pair<std::string, std::string> SplitFullName(std::string_view name);

InformationFigures ComputeInformationFigures(const Catalog& catalog, DosFiles& dos);

}  // namespace varnelle

#endif  // VARNELLE_INFO_INFORMATION_FIGURES_H_
