// Decompiling damaged or odd libraries: either a clean refusal, or sources
// that compile back into a library that decompiles to the same sources.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "tui/library_notes.h"
#include "tui/screen_source.h"

namespace varnelle {
namespace {

// The numbers matter to the tests below. Entries 1 and 2 are tables, 5 and 9 are screens, and no
// source uses 7. The box in entry 5 has cells with attribute index 1, so its table must have at
// least two rows.
const std::vector<ScreenSource> kSources = {
    {"01-colours.txt", "# Colours.\nentry: 1\nkind: table\n# index colour mono  use\n0  1F  07  text\n1  4E  70  marks\n"},
    {"02-one.txt", "entry: 2\nkind: table\n0  07  07\n"},
    {"05-box.txt",
     "# A box.\nentry: 5\ntable: 1\nresident: yes\nsize: 4x2\ncharacters:\n|┌──┐|\n|é␀ x|\nattributes:\n|0110|\n|0000|\n"},
    {"09-later.txt", "entry: 9\ntable: 2\nresident: no\nsize: 3x1\ncharacters:\n|abc|\nattributes:\n|000|\n"},
};

std::vector<uint8_t> Compiled() {
  std::vector<uint8_t> library;
  std::string error;
  // The ASSERT macros can't be used in a function that returns a value, so a failed compile is
  // only recorded here and the library is handed back as it stands.
  EXPECT_TRUE(CompileSources(kSources, &library, &error)) << error;
  return library;
}

// The property: a library that decompiles gives sources that compile, and
// their library decompiles to the very same sources.
void ExpectRoundTrip(const std::vector<uint8_t>& library, const std::string& what) {
  std::vector<ScreenSource> sources;
  std::string error;
  // A refusal satisfies the property too, provided that it comes with a message.
  if (!DecompileLibrary(library, &sources, &error)) {
    EXPECT_FALSE(error.empty()) << what;
    return;
  }
  std::vector<uint8_t> rebuilt;
  // Once sources have been handed out they must compile. A failed ASSERT leaves this function
  // only, not the test that called it.
  ASSERT_TRUE(CompileSources(sources, &rebuilt, &error)) << what << ": " << error;
  std::vector<ScreenSource> again;
  ASSERT_TRUE(DecompileLibrary(rebuilt, &again, &error)) << what << ": " << error;
  ASSERT_EQ(sources.size(), again.size()) << what;
  for (size_t i = 0; i < sources.size(); ++i) {
    EXPECT_EQ(sources[i].fileName, again[i].fileName) << what;
    EXPECT_EQ(sources[i].text, again[i].text) << what;
  }
}

std::vector<uint8_t> WithNotes(std::vector<uint8_t> library, const std::map<int, EntryNotes>& notes) {
  std::map<int, EntryNotes> old;
  // The reader returns the offset at which the old notes begin, so this cuts them off. Without the
  // cut their text would stay behind as stray bytes between the entries and the new notes.
  library.resize(ReadLibraryNotes(library, &old));
  AppendLibraryNotes(notes, &library);
  return library;
}

// Notes alone, framed as a library ends with them.
std::vector<uint8_t> NotesOnly(const std::string& text) {
  std::vector<uint8_t> library(text.begin(), text.end());
  const uint32_t size = static_cast<uint32_t>(text.size());
  // Only the two low bytes of the length are written, so the text has to stay below 65536 bytes.
  library.insert(library.end(), {static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8), 0, 0, 'N', 'O', 'T', 'E'});
  return library;
}

TEST(LibraryNotesTest, AnEntryNumberOfStrayDigitsIsIgnored) {
  std::map<int, EntryNotes> notes;
  // The 21 characters of text start at offset 0, and that offset is returned: the area is found
  // although its one line yields no entry.
  EXPECT_EQ(0u, ReadLibraryNotes(NotesOnly("entry a1111111111 t n"), &notes));
  EXPECT_TRUE(notes.empty());
}

// An entry line that names no entry is left out, and the lines after it
// belong to none.
TEST(LibraryNotesTest, MalformedEntryLinesAndTheirLinesAreLeftOut) {
  std::map<int, EntryNotes> notes;
  // The bad lines stop after the number, go above 255, go below 1, or lack a file name. Each is
  // followed by a line that would turn up in the map if the reader still had an entry open.
  ReadLibraryNotes(NotesOnly("entry 5\nc lost\nentry 300 table big.txt\nc lost\nentry 0 table z.txt\nu lost\n"
                             "entry 6 table\nt lost\nentry 7 table 07-t.txt\nc kept\n"),
                   &notes);
  ASSERT_EQ(1u, notes.size());
  EXPECT_EQ("07-t.txt", notes[7].fileName);
  EXPECT_TRUE(notes[7].isTable);
  EXPECT_EQ(std::vector<std::string>{"kept"}, notes[7].comments);
  EXPECT_TRUE(notes[7].tableComments.empty());
  EXPECT_TRUE(notes[7].uses.empty());
}

TEST(LibraryDecompilerTest, NotesThatNoSourceCouldHoldAreLeftOut) {
  std::map<int, EntryNotes> notes;
  // Lines a source can hold are mixed with lines it would read as something else: "entry: 9" would
  // pass for a header line and "0  00  00" for a table row.
  notes[1] = {true, "07-colours.txt", {"entry: 9", "# kept"}, {"0  00  00", "# kept too"}, {"text", "marks"}};
  notes[5] = {false, "05-box.txt", {"not a comment", ""}, {}, {}};
  std::vector<ScreenSource> sources;
  std::string error;
  ASSERT_TRUE(DecompileLibrary(WithNotes(Compiled(), notes), &sources, &error)) << error;
  ASSERT_EQ(4u, sources.size());
  EXPECT_EQ("01-table.txt", sources[0].fileName);  // the note's name is another entry's
  EXPECT_EQ("# kept\nentry: 1\nkind: table\n# kept too\n0  1F  07  text\n1  4E  70  marks\n", sources[0].text);
  EXPECT_EQ("05-box.txt", sources[2].fileName);
  // The plain words are dropped, but an empty comment survives as a blank line at the top.
  EXPECT_TRUE(sources[2].text.starts_with("\nentry: 5\n")) << sources[2].text;
  ExpectRoundTrip(WithNotes(Compiled(), notes), "odd notes");
}

TEST(LibraryDecompilerTest, DamageNoSourceCanShowIsRefused) {
  const std::vector<uint8_t> good = Compiled();
  // Entry 5's directory slot: offset at 21, its table at 24.
  struct Case {
    const char* what;
    size_t at;
    uint8_t value;
  };
  // Entry 2 has a row for index 0 only, which is what makes it too short for the box.
  const Case cases[] = {
      {"a screen naming a screen as its table", 24, 9},
      {"a screen naming no entry", 24, 7},
      {"a screen naming a table too short for its indexes", 24, 2},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> library = good;
    library[c.at] = c.value;
    std::vector<ScreenSource> sources;
    std::string error;
    EXPECT_FALSE(DecompileLibrary(library, &sources, &error)) << c.what;
    EXPECT_TRUE(error.starts_with("the library is damaged: ")) << c.what << ": " << error;
    EXPECT_TRUE(sources.empty()) << c.what;
  }
}

TEST(LibraryDecompilerTest, EveryDamagedLibraryRefusesOrRoundTrips) {
  const std::vector<uint8_t> good = Compiled();
  ExpectRoundTrip(good, "the library itself");
  // With a fixed seed each run draws the same numbers, so the round named in a failure can be
  // repeated.
  std::mt19937 random(8);
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> library = good;
    const int kind = round % 3;
    if (kind == 0) {
      // Overwrites one to four bytes, for example four in round 3; two of them may hit the same
      // place.
      for (int i = 0, n = 1 + round % 4; i < n; ++i) library[random() % library.size()] = static_cast<uint8_t>(random());
    } else if (kind == 1) {
      // The new length runs from 0 to one less than the full size, so at least the last byte is
      // lost.
      library.resize(random() % library.size());
    } else {
      // Damage in the header and directory, where the layout is read.
      library[random() % 45] = static_cast<uint8_t>(random() % 12);
    }
    ExpectRoundTrip(library, "round " + std::to_string(round));
    // The loop has to look for failures itself, since a failed ASSERT only ends the call above. It
    // stops at the first bad round.
    if (testing::Test::HasFailure()) break;
  }
}

}  // namespace
}  // namespace varnelle
