/*
 * Writes and reads the block of text lines that closes a compiled library. The writer appends the
 * text, its length and a mark; the reader goes the other way, from the mark back to the length and
 * so to the start of the text, which it then parses forwards. Malformed lines are skipped without
 * a report.
 */
#include "tui/library_notes.h"

#include <string_view>

#include "text/little_endian.h"
#include "text/strings.h"

namespace varnelle {
namespace {

constexpr std::string_view kMagic = "NOTE";

}  // namespace

void AppendLibraryNotes(const std::map<int, EntryNotes>& notes, std::vector<uint8_t>* library) {
  // One line per item: "entry N table|screen NAME", then "c ", "t " and
  // "u " lines for that entry.
  std::string text;
  for (const auto& [number, n] : notes) {
    // Values are written as they are, so none may contain a newline: the reader would take the
    // remainder for a line of its own.
    text += "entry " + std::to_string(number) + (n.isTable ? " table " : " screen ") + n.fileName + "\n";
    for (const std::string& c : n.comments) text += "c " + c + "\n";
    for (const std::string& c : n.tableComments) text += "t " + c + "\n";
    for (const std::string& u : n.uses) text += "u " + u + "\n";
  }
  library->insert(library->end(), text.begin(), text.end());
  AppendLe32(library, static_cast<uint32_t>(text.size()));
  library->insert(library->end(), kMagic.begin(), kMagic.end());
}

size_t ReadLibraryNotes(std::span<const uint8_t> library, std::map<int, EntryNotes>* notes) {
  notes->clear();
  const size_t total = library.size();
  if (total < 8 || std::string_view(reinterpret_cast<const char*>(&library[total - 4]), 4) != kMagic) {
    return total;
  }
  const uint32_t size = ReadLe32(&library[total - 8]);
  // Compared with total - 8, which can't wrap after the check above. With 29 bytes in all and a
  // length of 21, the text begins at 0.
  if (size > total - 8) return total;
  const size_t begin = total - 8 - size;
  std::string_view text(reinterpret_cast<const char*>(&library[begin]), size);

  EntryNotes* current = nullptr;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.starts_with("entry ")) {
      // "entry N table|screen NAME"
      std::string_view rest = line.substr(6);
      size_t space = rest.find(' ');
      const int number = SmallNumber(rest.substr(0, space));
      // Cleared before the checks, so that lines after a rejected entry line don't end up with the
      // entry before it.
      current = nullptr;
      if (space == std::string_view::npos || number < 1 || number > 255) continue;
      rest.remove_prefix(space + 1);
      space = rest.find(' ');
      if (space == std::string_view::npos) continue;
      // A std::map keeps its elements in place, so the pointer stays good while others are added.
      // A repeated number starts afresh and the last one wins.
      current = &(*notes)[number];
      *current = EntryNotes{};
      current->isTable = rest.substr(0, space) == "table";
      current->fileName = std::string(rest.substr(space + 1));
    } else if (current && line.size() >= 2 && line[1] == ' ') {
      std::string value(line.substr(2));
      if (line[0] == 'c') current->comments.push_back(value);
      if (line[0] == 't') current->tableComments.push_back(value);
      if (line[0] == 'u') current->uses.push_back(value);
    }
  }
  return begin;
}

}  // namespace varnelle
