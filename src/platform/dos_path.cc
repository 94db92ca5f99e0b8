/*
 * Each function takes its text as an argument and returns a fresh result, with no state kept
 * between calls. Expansion upper-cases first, picks the drive, then stacks the components of the
 * current directory and of the name before joining them again. Matching checks the name, then lays
 * pattern and name out in the same fixed 11 columns, so wildcards reduce to a column-by-column
 * comparison.
 */
#include "platform/dos_path.h"

#include <algorithm>
#include <array>
#include <vector>

namespace varnelle {

namespace {

// The name is upper-cased before its drive is looked at.
bool IsDriveLetter(char c) { return c >= 'A' && c <= 'Z'; }

// The 11 characters of a name in directory-entry form: name padded to 8,
// extension padded to 3. In a pattern "*" turns the rest of its part into
// "?"; characters past a part's width are dropped, as DOS does.
std::array<char, 11> EntryForm(std::string_view text) {
  std::array<char, 11> form;
  form.fill(' ');
  size_t dot = text.find('.');
  std::string_view parts[2] = {text.substr(0, dot),
                               dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1)};
  size_t widths[2] = {8, 3};
  size_t start = 0;
  for (int p = 0; p < 2; ++p) {
    for (size_t i = 0; i < parts[p].size() && i < widths[p]; ++i) {
      if (parts[p][i] == '*') {
        for (size_t j = i; j < widths[p]; ++j) form[start + j] = '?';
        break;
      }
      form[start + i] = parts[p][i];
    }
    start += widths[p];
  }
  return form;
}

// The parameter is unsigned so that codes from 0x80 up, the accented letters among them, pass; as
// negative chars they would fail the first test.
bool IsNameCharacter(unsigned char c) {
  if (c <= 0x20 || c == 0x7F) return false;
  for (char bad : std::string_view("\"*+,./:;<=>?[\\]|")) {
    if (c == static_cast<unsigned char>(bad)) return false;
  }
  return true;
}

}  // namespace

std::string DosUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string ExpandDosPath(std::string_view name, std::string_view current_directory) {
  std::string path = DosUpper(name);
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  std::string current = DosUpper(current_directory);
  char current_drive = current.size() >= 2 && current[1] == ':' ? current[0] : 'C';

  char drive = current_drive;
  std::string_view rest = path;
  if (rest.size() >= 2 && rest[1] == ':' && IsDriveLetter(rest[0])) {
    drive = rest[0];
    rest.remove_prefix(2);
  }

  // The parts are views into path and current, so neither string may change until the result is
  // joined.
  std::vector<std::string_view> parts;
  auto add_components = [&parts](std::string_view text) {
    while (!text.empty()) {
      size_t slash = text.find('\\');
      std::string_view part = text.substr(0, slash);
      text = slash == std::string_view::npos ? std::string_view() : text.substr(slash + 1);
      if (part.empty() || part == ".") continue;
      if (part == "..") {
        // The stack is shared, so ".." in the name can remove a current directory component:
        // "..\X.KAT" from "C:\HOME\ANA" gives "C:\HOME\X.KAT".
        if (!parts.empty()) parts.pop_back();
        continue;
      }
      parts.push_back(part);
    }
  };
  bool absolute = !rest.empty() && rest.front() == '\\';
  if (!absolute && drive == current_drive && current.size() > 2) {
    add_components(std::string_view(current).substr(2));
  }
  add_components(rest);

  std::string out{drive, ':', '\\'};
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += '\\';
    out += parts[i];
  }
  // With no parts the result is the root, which already ends in a backslash.
  if (!parts.empty() && !rest.empty() && rest.back() == '\\') out += '\\';
  return out;
}

std::string CutToDosName(std::string_view component) {
  size_t dot = component.find('.');
  // Without a dot, find gives npos, the largest size_t, so min settles on 8.
  std::string out(component.substr(0, std::min<size_t>(dot, 8)));
  if (dot != std::string_view::npos) {
    out += '.';
    out += component.substr(dot + 1, 3);
  }
  return out;
}

DosPathParts SplitDosPath(std::string_view path) {
  DosPathParts parts;
  // The colon counts as a cut too, so "C:X.KAT" splits into "C:", "X" and ".KAT".
  size_t cut = path.find_last_of("\\:");
  size_t file_start = cut == std::string_view::npos ? 0 : cut + 1;
  parts.directory = std::string(path.substr(0, file_start));
  std::string_view file = path.substr(file_start);
  size_t dot = file.rfind('.');
  parts.name = std::string(file.substr(0, dot));
  if (dot != std::string_view::npos) parts.extension = std::string(file.substr(dot));
  return parts;
}

bool IsValidDosName(std::string_view name) {
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view extension;
  if (dot != std::string_view::npos) {
    extension = name.substr(dot + 1);
    // A dot with nothing after it is refused; a second dot ends up in the extension and fails the
    // character check below.
    if (extension.empty() || extension.size() > 3) return false;
  }
  if (base.empty() || base.size() > 8) return false;
  for (std::string_view part : {base, extension}) {
    for (char c : part) {
      if (!IsNameCharacter(static_cast<unsigned char>(c))) return false;
    }
  }
  return true;
}

bool MatchesDosPattern(std::string_view pattern, std::string_view name) {
  // A valid name fits the columns, so EntryForm drops none of its characters.
  if (!IsValidDosName(name)) return false;
  std::array<char, 11> want = EntryForm(DosUpper(pattern));
  std::array<char, 11> have = EntryForm(DosUpper(name));
  for (size_t i = 0; i < want.size(); ++i) {
    // Padding blanks are compared as well: "A?" matches "A" because "?" accepts the blank, while
    // "A" does not match "AB".
    if (want[i] != '?' && want[i] != have[i]) return false;
  }
  return true;
}

bool HasWildcards(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

}  // namespace varnelle
