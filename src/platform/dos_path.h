// DOS path rules as pure functions over code-page-437 names: expansion
// against a current directory, splitting, 8.3 validity and wildcard
// matching. No file system is involved, so every DosFiles implementation
// can share them.
#ifndef VARNELLE_PLATFORM_DOS_PATH_H_
#define VARNELLE_PLATFORM_DOS_PATH_H_

#include <string>
#include <string_view>

namespace varnelle {

// Upper-cases the letters a-z only (accented letters keep their codes).
std::string DosUpper(std::string_view text);

// Expands a name to a full DOS path, given the current directory of the
// current drive ("C:\HOME\ANA"). Adds the drive and the current directory
// when missing (a name starting with "\" gets only the drive; another drive
// than the current one starts at its root), resolves "." and ".." (".." at
// the root stays there), turns "/" into "\" and upper-cases a-z. A trailing
// backslash is kept, so that a name of a directory stays one.
std::string ExpandDosPath(std::string_view name, std::string_view current_directory);

// One component of a path cut to 8.3, as DOS cuts a longer name: the part
// before the first dot to 8 characters, the part after it to 3.
std::string CutToDosName(std::string_view component);

// A path cut into directory (up to and including the last "\" or ":"), name
// and extension (from the last dot of the final component, dot included).
struct DosPathParts {
  std::string directory;
  std::string name;
  std::string extension;
};
DosPathParts SplitDosPath(std::string_view path);

// True for a valid DOS 8.3 file name, compared case-insensitively: 1 to 8
// characters, then optionally a dot and 1 to 3 characters; no spaces,
// control characters or "\"*+,./:;<=>?[]|".
bool IsValidDosName(std::string_view name);

// True when the name (a valid 8.3 name, no directory) matches a DOS wildcard pattern: "*"
// fills the rest of the name or the extension with "?", "?" matches any
// character or none at the end of its part; letters compare case-insensitively.
bool MatchesDosPattern(std::string_view pattern, std::string_view name);

bool HasWildcards(std::string_view text);

}  // namespace varnelle

#endif  // VARNELLE_PLATFORM_DOS_PATH_H_
