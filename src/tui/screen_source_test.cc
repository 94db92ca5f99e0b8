#include "tui/screen_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "support/memory_dos_files.h"
#include "tui/library_notes.h"
#include "tui/screen_library.h"
#include "tui/stored_screen.h"

namespace varnelle {
namespace {

// A missing folder throws from the directory iterator. A folder without .txt files gives an empty
// list, which the round-trip test refuses.
std::vector<ScreenSource> ReadScreensFolder() {
  std::vector<ScreenSource> sources;
  for (const auto& item : std::filesystem::directory_iterator(std::string(VARNELLE_SOURCE_DIR) + "/screens")) {
    // The format's README.md lies in the same folder and must not be parsed.
    if (item.path().extension() != ".txt") continue;
    std::ifstream in(item.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    sources.push_back({item.path().filename().string(), text.str()});
  }
  std::sort(sources.begin(), sources.end(), [](const auto& a, const auto& b) { return a.fileName < b.fileName; });
  return sources;
}

// Uses EXPECT because ASSERT cannot leave a function that returns a value. After a failure the
// caller goes on with whatever the library holds, so tests that index into it check it first.
std::vector<uint8_t> Compile(const std::vector<ScreenSource>& sources) {
  std::vector<uint8_t> library;
  std::string error;
  EXPECT_TRUE(CompileSources(sources, &library, &error)) << error;
  return library;
}

std::vector<ScreenSource> Decompile(const std::vector<uint8_t>& library) {
  std::vector<ScreenSource> sources;
  std::string error;
  EXPECT_TRUE(DecompileLibrary(library, &sources, &error)) << error;
  return sources;
}

// The size assertion leaves only this helper, not the calling test, but it keeps the loop from
// reading past the shorter list.
void ExpectSameSources(const std::vector<ScreenSource>& want, const std::vector<ScreenSource>& got) {
  ASSERT_EQ(want.size(), got.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(want[i].fileName, got[i].fileName);
    EXPECT_EQ(want[i].text, got[i].text) << want[i].fileName << " is not in canonical form";
  }
}

// Words are stored low byte first: the bytes 1B 00 give 27. The caller keeps at + 1 inside the
// vector.
uint16_t Word(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

const char kTable[] =
    "# Two colours.\n"
    "entry: 1\n"
    "kind: table\n"
    "# index colour mono  use\n"
    "0  1F  07  text\n"
    "1  4E  70  marks\n";

const char kScreen[] =
    "# A screen with the awkward characters.\n"
    "\n"
    "entry: 12\n"
    "table: 1\n"
    "resident: yes\n"
    "size: 6x2\n"
    "characters:\n"
    "|␀|é☺\u00A0─|\n"
    "|aaaa|||\n"
    "attributes:\n"
    "|010101|\n"
    "|111100|\n";

TEST(ScreenSourceTest, ScreensFolderIsCanonicalAndRoundTrips) {
  const std::vector<ScreenSource> sources = ReadScreensFolder();
  // Without this an empty folder would pass, since two empty lists compare equal.
  ASSERT_FALSE(sources.empty());
  const std::vector<uint8_t> library = Compile(sources);
  const std::vector<ScreenSource> back = Decompile(library);
  ExpectSameSources(sources, back);
  EXPECT_EQ(library, Compile(back));
}

TEST(ScreenSourceTest, FixtureRoundTripsAndKeepsEveryCharacter) {
  const std::vector<ScreenSource> sources = {{"01-two.txt", kTable}, {"12-odd.txt", kScreen}};
  const std::vector<uint8_t> library = Compile(sources);
  ASSERT_FALSE(library.empty());
  ExpectSameSources(sources, Decompile(library));

  ScreenImage image;
  // The directory slot of entry n starts at 5 + 4 * (n - 1), so entry 12 has its offset at byte
  // 49.
  const size_t at = Word(library, 5 + 4 * 11);
  // The span runs on to the end of the library, past this screen into the notes. The decoder can
  // stop by itself because the stored width and height tell it how many cells to expect.
  ASSERT_GT(DecodeStoredScreen(std::span(library).subspan(at), &image), 0u);
  // The code-page-437 values of the two rows: the symbol for null is 00, é is 82, the face is 01,
  // the no-break space is FF and the line is C4.
  const uint8_t chars[] = {0x00, '|', 0x82, 0x01, 0xFF, 0xC4, 'a', 'a', 'a', 'a', '|', '|'};
  const uint8_t indexes[] = {0, 1, 0, 1, 0, 1, 1, 1, 1, 1, 0, 0};
  // A decoded image interleaves the two planes: cell i has its character at 2 * i and its table
  // index at 2 * i + 1. The bound 12 is 6 x 2.
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(chars[i], image.cells[2 * i]) << i;
    EXPECT_EQ(indexes[i], image.cells[2 * i + 1]) << i;
  }
}

// Line ends, blanks and the case of hex digits are free: the library is the
// same as from the canonical sources.
TEST(ScreenSourceTest, LooserSpellingsCompileToTheSameLibrary) {
  // The comments must lose their carriage returns as well, because the library keeps them in its
  // notes and the comparison below covers those bytes.
  const std::string table =
      "# Two colours.\r\nentry:\t1 \r\nkind: table\t\r\n# index colour mono  use\r\n0\t1f\t07\ttext\r\n"
      "1 \t4e  70 \t marks";
  std::string screen = kScreen;
  // The 9 is the length of the text searched for, so the line end after it stays.
  screen.replace(screen.find("size: 6x2"), 9, "size:  6x2\t");
  screen.pop_back();  // no line end after the last row
  EXPECT_EQ(Compile({{"01-two.txt", kTable}, {"12-odd.txt", kScreen}}),
            Compile({{"01-two.txt", table}, {"12-odd.txt", screen}}));
}

// A stored screen is width, height, the attribute runs, then the characters. A run takes two
// bytes: the low eight bits of its length, then the upper four bits of the length above the
// four-bit index. So 2000 cells of index 3 (2000 is 7D0 in hex) become D0 73. Among the
// characters, 0 introduces an escape of count and character.
TEST(StoredScreenTest, EncodingSplitsRunsAndEscapes) {
  struct Case {
    const char* what;
    int width, height;
    std::vector<uint8_t> chars, indexes;
    std::vector<uint8_t> expected;
  };
  std::vector<Case> cases = {
      {"all different", 4, 1, {'a', 'b', 'c', 'd'}, {0, 0, 1, 1}, {4, 1, 2, 0, 2, 1, 'a', 'b', 'c', 'd'}},
      {"pairs stay literal, three use the escape", 5, 1, {'x', 'x', 'y', 'y', 'y'}, {2, 2, 2, 2, 2},
       {5, 1, 5, 2, 'x', 'x', 0, 3, 'y'}},
      {"code 0 always escaped", 2, 1, {0, 'z'}, {0, 0}, {2, 1, 2, 0, 0, 1, 0, 'z'}},
  };
  // 80 x 25 spaces in one attribute: one pair, seven runs of 255 and 215.
  std::vector<uint8_t> spaces = {80, 25, 0xD0, 0x73};
  // The count of an escape is one byte, so 255 is its limit: 7 * 255 + 215 = 2000.
  for (int i = 0; i < 7; ++i) spaces.insert(spaces.end(), {0, 255, ' '});
  spaces.insert(spaces.end(), {0, 215, ' '});
  cases.push_back({"80 x 25 spaces", 80, 25, std::vector<uint8_t>(2000, ' '), std::vector<uint8_t>(2000, 3), spaces});
  // A run of 256 equal characters: 255 escaped, the last one literal.
  std::vector<uint8_t> run256 = {80, 4, 0x40, 0x11, 0, 255, '=', '=', 0, 64, '-'};
  std::vector<uint8_t> chars256(256, '=');
  // Growing to 320 appends 64 dashes, which follow the lone equals sign as an escape of their own.
  chars256.resize(320, '-');
  cases.push_back({"run of 256", 80, 4, chars256, std::vector<uint8_t>(320, 1), run256});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> out;
    EncodeStoredScreen(c.width, c.height, c.chars, c.indexes, &out);
    EXPECT_EQ(c.expected, out);
    ScreenImage image;
    // The decoder returns how many bytes it read. Equality shows that it consumed the whole
    // encoding and nothing beyond it.
    ASSERT_EQ(out.size(), DecodeStoredScreen(out, &image));
    for (size_t i = 0; i < c.chars.size(); ++i) {
      ASSERT_EQ(c.chars[i], image.cells[2 * i]);
      ASSERT_EQ(c.indexes[i], image.cells[2 * i + 1]);
    }
  }
}

// The first two header words and the directory. Entry n is dir[n - 1], holding its offset and the
// last byte of its slot: the number of rows for a table, the table's number for a screen.
struct Layout {
  uint16_t r, b;
  std::vector<std::pair<uint16_t, uint8_t>> dir;  // entries 1..n
};

// The caller passes how many directory entries to read, at most the highest entry number compiled,
// since the count is not taken from the bytes.
Layout ReadLayout(const std::vector<uint8_t>& lib, int entries) {
  Layout l{Word(lib, 0), Word(lib, 2), {}};
  // The slot of entry n starts at 4 * n + 1. Its third byte, at 4 * n + 3, is passed over.
  for (int n = 1; n <= entries; ++n) l.dir.push_back({Word(lib, 4 * n + 1), lib[4 * n + 4]});
  return l;
}

// A table made by hand may lack mono attributes and uses: they are written
// as 07 and as nothing.
TEST(ScreenSourceTest, FormatsATableWithoutMonoAttributesOrUses) {
  SourceEntry e;
  e.number = 3;
  e.isTable = true;
  e.colour = {0x1F, 0x4E};
  // No column heading is expected, because tableComments is empty and the formatter writes only
  // the comments an entry has.
  EXPECT_EQ("entry: 3\nkind: table\n0  1F  07\n1  4E  07\n", FormatScreenSource(e));
}

// The sources come in the order 8, 2, 7, 3, so the expected offsets show that placement follows
// kind, residence and entry number, not the order of the input.
TEST(ScreenSourceTest, LayoutPutsTablesAndResidentScreensFirst) {
  const std::vector<ScreenSource> sources = {
      {"08-big.txt", "entry: 8\ntable: 2\nresident: no\nsize: 3x2\ncharacters:\n|abc|\n|def|\nattributes:\n|000|\n|000|\n"},
      {"02-t.txt", "entry: 2\nkind: table\n0  17  07\n1  1F  0F  bright\n"},
      {"07-small.txt", "entry: 7\ntable: 2\nresident: no\nsize: 1x1\ncharacters:\n|q|\nattributes:\n|1|\n"},
      {"03-res.txt", "entry: 3\ntable: 2\nresident: yes\nsize: 2x1\ncharacters:\n|ok|\nattributes:\n|01|\n"},
  };
  const std::vector<uint8_t> lib = Compile(sources);
  const Layout l = ReadLayout(lib, 8);
  // Five header bytes and a slot for each number up to the highest, 8, used or not: the data
  // begins at 37.
  const uint16_t directoryEnd = 5 + 4 * 8;
  EXPECT_EQ((std::pair<uint16_t, uint8_t>{0, 0}), l.dir[0]);  // entry 1 missing
  EXPECT_EQ((std::pair<uint16_t, uint8_t>{directoryEnd, 2}), l.dir[1]);  // table, L = 2
  // The table's two colours and two mono attributes fill four bytes, so this screen begins at 41.
  // Its 2 is the number of its table, not a length.
  EXPECT_EQ((std::pair<uint16_t, uint8_t>{directoryEnd + 4, 2}), l.dir[2]);  // resident screen
  EXPECT_EQ((std::pair<uint16_t, uint8_t>{0, 0}), l.dir[5]);
  const uint16_t residentEnd = directoryEnd + 4 + 2 + 4 + 2;  // size, two runs, "ok"
  // The first header word is where the resident part ends: 41 plus the 8 bytes of the screen makes
  // 49.
  EXPECT_EQ(residentEnd, l.r);
  EXPECT_EQ(residentEnd, l.dir[6].first);               // entry 7: 2 + 2 + 1 bytes
  EXPECT_EQ(residentEnd + 5, l.dir[7].first);           // entry 8 after it
  // Entry 8 takes 2 bytes for its size, 2 for one run of six cells and 6 for its characters. These
  // 10 bytes outweigh the 5 of entry 7.
  EXPECT_EQ(2 + 2 + 6, l.b);                            // the larger of the two
  // The colours of all rows come first, then the mono attributes of all rows, not pairs row by
  // row.
  EXPECT_EQ((std::vector<uint8_t>{0x17, 0x1F, 0x07, 0x0F}),
            std::vector<uint8_t>(lib.begin() + directoryEnd, lib.begin() + directoryEnd + 4));
}

// Each case changes one thing in a valid source and expects the full message. Any rewording or
// different order of checks in the compiler therefore shows here.
TEST(ScreenSourceTest, RefusesBadSourcesWithFileAndLine) {
  const std::string table = kTable;
  // Replaces the first occurrence of from. If the fixture no longer contains it, the expectation
  // names the lost text before replace throws out_of_range.
  auto screenWith = [](const std::string& from, const std::string& to) {
    std::string s = kScreen;
    size_t at = s.find(from);
    EXPECT_NE(std::string::npos, at) << from;
    return s.replace(at, from.size(), to);
  };
  auto screenUpTo = [](const std::string& line) {
    const std::string s = kScreen;
    return s.substr(0, s.find(line));
  };
  struct Case {
    std::string screen;
    std::string message;
  };
  const std::vector<Case> cases = {
      {screenWith("é", "—"), "12-odd.txt:8: U+2014 in column 3 is not a code-page-437 character"},
      {screenWith("é", "\t"), "12-odd.txt:8: U+0009 in column 3 is not a code-page-437 character"},
      {screenWith("|aaaa|||", "|aaaaa|||"), "12-odd.txt:9: row of 7 cells, size says 6"},
      {screenWith("|010101|", "|01010|"), "12-odd.txt:11: row of 5 cells, size says 6"},
      {screenWith("|aaaa|||\n", ""), "12-odd.txt:9: the characters have 1 rows, size says 2"},
      {screenWith("|111100|\n", ""), "12-odd.txt:12: the attributes have 1 rows, size says 2"},
      {screenWith("|111100|\n", "|111100|\n|111100|\n"), "12-odd.txt:13: more rows than size says (2)"},
      {screenWith("|aaaa|||\n", "|aaaa|||\n|aaaa|||\n"), "12-odd.txt:10: more rows than size says (2)"},
      {screenWith("|aaaa|||", "aaaa|||"), "12-odd.txt:9: row not framed by |"},
      {screenWith("|111100|", "|11G100|"), "12-odd.txt:12: column 3 is not a hex digit"},
      {screenWith("|111100|", "|111200|"), "12-odd.txt:12: index 2 in column 4 is not below the length 2 of table 1"},
      {screenWith("table: 1", "table: 4"), "12-odd.txt:4: entry 4 is not an attribute table"},
      {screenWith("table: 1", "table: 12"), "12-odd.txt:4: entry 12 is not an attribute table"},
      {screenWith("size: 6x2\n", ""), "12-odd.txt:6: missing field 'size'"},
      {screenWith("resident: yes", "resident: maybe"), "12-odd.txt:5: resident must be yes or no"},
      {screenWith("size: 6x2", "size: 81x2"), "12-odd.txt:6: size must be WxH, width 1 to 80, height 1 to 25"},
      {screenWith("size: 6x2", "size: 6x0"), "12-odd.txt:6: size must be WxH, width 1 to 80, height 1 to 25"},
      {screenWith("resident: yes", "colour: red"), "12-odd.txt:5: unknown field 'colour'"},
      {screenWith("resident: yes", "table: 1"), "12-odd.txt:5: field 'table' given twice"},
      {screenWith("entry: 12", "entry: 13"), "12-odd.txt:3: the file name does not begin with the entry number 13"},
      {screenWith("entry: 12", "entry: 0"), "12-odd.txt:3: entry number must be 1 to 255"},
      {screenWith("entry: 12", "entry: 1"), "12-odd.txt:3: the file name does not begin with the entry number 1"},
      {screenWith("|111100|\n", "|111100|\nmore\n"), "12-odd.txt:13: unexpected line after the end of the entry"},
      {screenWith("resident: yes", "# late comment\nresident: yes"),
       "12-odd.txt:5: expected a field or 'characters:' (comments go at the top of the file)"},
      {screenWith("resident: yes", "Resident: yes"),
       "12-odd.txt:5: expected a field or 'characters:' (comments go at the top of the file)"},
      {screenWith("resident: yes", ": yes"),
       "12-odd.txt:5: expected a field or 'characters:' (comments go at the top of the file)"},
      {screenWith("characters:\n|␀|é☺\u00A0─|\n|aaaa|||\n", ""),
       "12-odd.txt:7: expected a field or 'characters:' (comments go at the top of the file)"},
      {screenWith("entry: 12", "entry: 256"), "12-odd.txt:3: entry number must be 1 to 255"},
      {screenWith("entry: 12", "entry: \t "), "12-odd.txt:3: entry number must be 1 to 255"},
      {screenWith("resident: yes", "resident~: yes"),
       "12-odd.txt:5: expected a field or 'characters:' (comments go at the top of the file)"},
      {screenWith("table: 1\n", ""), "12-odd.txt:6: missing field 'table'"},
      {screenWith("resident: yes\n", ""), "12-odd.txt:6: missing field 'resident'"},
      {screenWith("table: 1", "table: 256"), "12-odd.txt:4: table must be an entry number, 1 to 255"},
      {screenWith("size: 6x2", "size: 6"), "12-odd.txt:6: size must be WxH, width 1 to 80, height 1 to 25"},
      {screenWith("size: 6x2", "size: 0x2"), "12-odd.txt:6: size must be WxH, width 1 to 80, height 1 to 25"},
      {screenWith("size: 6x2", "size: 6x26"), "12-odd.txt:6: size must be WxH, width 1 to 80, height 1 to 25"},
      {screenUpTo("characters:"), "12-odd.txt:7: missing 'characters:'"},
      {screenUpTo("attributes:"), "12-odd.txt:10: missing 'attributes:'"},
      {screenWith("attributes:", "attributs:"), "12-odd.txt:10: expected 'attributes:'"},
      {screenWith("attributes:", "\nattributes:"), "12-odd.txt:10: expected 'attributes:'"},
      {screenWith("|111100|", "|111100"), "12-odd.txt:12: row not framed by |"},
      {screenWith("|aaaa|||\n", "\n|aaaa|||\n"), "12-odd.txt:9: the characters have 1 rows, size says 2"},
      {screenWith("|aaaa|||", "|"), "12-odd.txt:9: row not framed by |"},
      {screenWith("|aaaa|||", "|aaaa||x"), "12-odd.txt:9: row not framed by |"},
      {screenWith("é", "\x7F"), "12-odd.txt:8: U+007F in column 3 is not a code-page-437 character"},
      {screenWith("é", "\xFF"), "12-odd.txt:8: bad UTF-8 in column 3 is not a code-page-437 character"},
      {screenWith("|111100|", "|11g100|"), "12-odd.txt:12: column 3 is not a hex digit"},
      {screenWith("|111100|", "|11 100|"), "12-odd.txt:12: column 3 is not a hex digit"},
      // Lower-case hex digits are digits too.
      {screenWith("|111100|", "|1111a0|"), "12-odd.txt:12: index A in column 5 is not below the length 2 of table 1"},
      {screenWith("|111100|\n", "|111100|\n\n|111100|\n"), "12-odd.txt:14: more rows than size says (2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<uint8_t> library;
    std::string error;
    // The valid table goes along because the table number and the indexes are checked across
    // files; without it those cases would fail for another reason.
    EXPECT_FALSE(CompileSources({{"01-two.txt", table}, {"12-odd.txt", c.screen}}, &library, &error));
    EXPECT_EQ(c.message, error);
  }

  struct TableCase {
    std::string text;
    std::string message;
  };
  const std::vector<TableCase> tables = {
      {"entry: 1\nkind: table\n0  1F  07  a\n2  1F  07  b\n", "01-two.txt:4: index 2 out of order: expected 1"},
      {"entry: 1\nkind: table\n0  1F  7  a\n", "01-two.txt:3: a table row is: index (one hex digit), colour and mono attributes (two hex digits each), use"},
      {"entry: 1\nkind: table\n# nothing\n", "01-two.txt:4: the table has no rows"},
      {"entry: 1\nkind: palette\n", "01-two.txt:2: unknown kind 'palette'"},
      {"# only a comment\n", "01-two.txt:2: missing field 'entry'"},
      {"entry: 1\nkind: table\nsize: 3x1\n0  1F  07\n", "01-two.txt:3: unknown field 'size'"},
      {"entry: 1\nkind: table\n0  1F  07\n\nmore\n", "01-two.txt:5: unexpected line after the end of the entry"},
      {"entry: 1\nkind: table\n0  1F  07\n\n|1F|\n", "01-two.txt:5: unexpected line after the end of the entry"},
  };
  for (const TableCase& c : tables) {
    SCOPED_TRACE(c.message);
    std::vector<uint8_t> library;
    std::string error;
    EXPECT_FALSE(CompileSources({{"01-two.txt", c.text}}, &library, &error));
    EXPECT_EQ(c.message, error);
  }
  for (const char* row : {"0", "00  1F  07", "G  1F  07", "0  1  07", "0  1G  07", "0  G1  07", "0  1F  0Z"}) {
    SCOPED_TRACE(row);
    std::vector<uint8_t> library;
    std::string error;
    EXPECT_FALSE(CompileSources({{"01-two.txt", "entry: 1\nkind: table\n" + std::string(row) + "\n"}}, &library, &error));
    EXPECT_EQ("01-two.txt:3: a table row is: index (one hex digit), colour and mono attributes (two hex digits each), use",
              error);
  }
  std::string seventeen = "entry: 1\nkind: table\n";
  for (int i = 0; i < 16; ++i) seventeen += std::string(1, "0123456789ABCDEF"[i]) + "  1F  07\n";
  seventeen += "0  1F  07\n";
  std::vector<uint8_t> library;
  std::string error;
  EXPECT_FALSE(CompileSources({{"01-two.txt", seventeen}}, &library, &error));
  EXPECT_EQ("01-two.txt:19: a table has at most 16 rows", error);

  // Both names fit entry 1, with or without the leading zero, so only the duplicate number is
  // wrong. The later source is blamed and the earlier one named.
  EXPECT_FALSE(CompileSources({{"01-two.txt", table}, {"1-again.txt", table}}, &library, &error));
  EXPECT_EQ("1-again.txt:2: entry 1 is also defined in 01-two.txt", error);
}

TEST(ScreenSourceTest, RefusesALibraryPast64K) {
  // Screens of 2000 different cells store in 6002 bytes: the twelfth would
  // begin past 64 KB.
  std::vector<SourceEntry> entries(1);
  entries[0].number = 1;
  entries[0].isTable = true;
  entries[0].fileName = "01-t.txt";
  entries[0].colour = entries[0].mono = {0x07, 0x70};
  for (int n = 20; n <= 31; ++n) {
    SourceEntry e;
    e.number = n;
    e.fileName = std::to_string(n) + "-big.txt";
    e.entryLine = 1;
    e.table = 1;
    e.resident = false;
    e.width = 80;
    e.height = 25;
    // Neighbouring cells differ in both character and index, so nothing is saved by runs: 2 + 2000
    // * 2 + 2000 = 6002 bytes.
    for (int i = 0; i < 2000; ++i) {
      e.characters.push_back(static_cast<uint8_t>('a' + i % 2));
      e.indexes.push_back(static_cast<uint8_t>(i % 2));
    }
    entries.push_back(e);
  }
  std::vector<uint8_t> library;
  std::string error;
  EXPECT_FALSE(BuildLibrary(entries, &library, &error));
  // The directory for 31 entries ends at 129 and the table at 133. Eleven screens of 6002 bytes
  // then lead to 66155, past the 65535 a 16-bit offset can hold.
  EXPECT_EQ("31-big.txt:1: the library would pass 64 KB: entry 31 would begin at offset 66155", error);
  // Copied before pop_back, because the resident case below appends it again.
  const SourceEntry twelfth = entries.back();
  entries.pop_back();
  // The last screen now begins at 60153, which fits. That it ends past 64 KB does not matter while
  // it is not resident.
  EXPECT_TRUE(BuildLibrary(entries, &library, &error)) << error;

  // Resident, the eleventh would end past 64 KB, where the resident part's
  // size is no longer a 16-bit number; with a twelfth, that one would begin
  // past it.
  for (SourceEntry& e : entries) e.resident = true;
  EXPECT_FALSE(BuildLibrary(entries, &library, &error));
  EXPECT_EQ("30-big.txt:1: the resident part would pass 64 KB", error);
  entries.push_back(twelfth);
  entries.back().resident = true;
  EXPECT_FALSE(BuildLibrary(entries, &library, &error));
  // With both limits broken, the offset that cannot be stored is the one reported.
  EXPECT_EQ("31-big.txt:1: the library would pass 64 KB: entry 31 would begin at offset 66155", error);

  // Tables count too (only hand-made ones can be this long).
  std::vector<SourceEntry> tables(3, entries[0]);
  // Each table takes 40000 bytes, so after 17 bytes of header and directory the third would begin
  // at 80017.
  for (int n = 1; n <= 3; ++n) {
    tables[n - 1].number = n;
    tables[n - 1].entryLine = 1;
    tables[n - 1].fileName = std::to_string(n) + "-t.txt";
    tables[n - 1].colour = tables[n - 1].mono = std::vector<uint8_t>(20000, 0x07);
  }
  EXPECT_FALSE(BuildLibrary(tables, &library, &error));
  EXPECT_EQ("3-t.txt:1: the library would pass 64 KB: entry 3 would begin at offset 80017", error);
}

TEST(ScreenSourceTest, LibraryWithoutNotesDecompilesWithPlainNames) {
  // The explicit length 27 is needed because the bytes contain zeros, at which a plain C string
  // would end. The directory ends at 13, the table at 17 and the screen at 27, which is also the
  // first word (1B).
  const std::string bytes(
      "\x1B\x00\x00\x00\x00\x0D\x00\x00\x02\x11\x00\x00\x01\x1F\x4E\x07\x70"
      "\x03\x01\x02\x00\x01\x01\x41\x00\x02\x20",
      27);
  const std::vector<ScreenSource> got = Decompile(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  // The table still gets the column heading as a comment, though there are no notes to take one
  // from. Its rows end after the mono attribute, as no uses are known.
  ExpectSameSources({{"01-table.txt", "entry: 1\nkind: table\n# index colour mono  use\n0  1F  07\n1  4E  70\n"},
                     {"02-screen.txt",
                      "entry: 2\ntable: 1\nresident: yes\nsize: 3x1\ncharacters:\n|A  |\nattributes:\n|001|\n"}},
                    got);
}

TEST(ScreenSourceTest, NotesCannotNameFilesOutsideTheFolder) {
  const std::vector<uint8_t> compiled = Compile({{"01-two.txt", kTable}});
  // Names that are no plain source file of entry 1 in the folder.
  const std::string names[] = {"../01-escape.txt", ".01-hidden.txt", "01-" + std::string(97, 'x') + ".txt",
                               "01-two.doc",       "01-two .txt",    "02-two.txt", ""};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::vector<uint8_t> library = compiled;
    // Replace the notes with ones giving that name.
    std::map<int, EntryNotes> notes;
    // ReadLibraryNotes fills the map and returns the length of the library ahead of the notes.
    // Cutting there leaves the new notes as the only ones.
    library.resize(ReadLibraryNotes(library, &notes));
    // Shows that the notes were really read; otherwise notes[1] would quietly create an empty
    // entry and the cases would prove nothing.
    ASSERT_EQ("01-two.txt", notes[1].fileName);
    notes[1].fileName = name;
    AppendLibraryNotes(notes, &library);
    const std::vector<ScreenSource> got = Decompile(library);
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ("01-table.txt", got[0].fileName);
  }
  // A hundred characters are still a name.
  std::vector<uint8_t> library = compiled;
  std::map<int, EntryNotes> notes;
  library.resize(ReadLibraryNotes(library, &notes));
  // 3 + 93 + 4 = 100 characters; the refused name above has 104.
  notes[1].fileName = "01-" + std::string(93, 'x') + ".txt";
  AppendLibraryNotes(notes, &library);
  EXPECT_EQ(notes[1].fileName, Decompile(library).at(0).fileName);
}

TEST(ScreenSourceTest, TheLastEntryNumberRoundTrips) {
  const std::vector<ScreenSource> sources = {
      {"255-last.txt", "entry: 255\nkind: table\n0  1F  07  text\n"},
      {"254-screen.txt", "entry: 254\ntable: 255\nresident: no\nsize: 1x1\ncharacters:\n|z|\nattributes:\n|0|\n"}};
  const std::vector<uint8_t> library = Compile(sources);
  // Slot 255 starts at 1021 and the directory ends at 1025. The table stands there ahead of screen
  // 254, although its number is higher.
  EXPECT_EQ(5u + 4 * 255, Word(library, 4 * 255 + 1));  // the table right after the directory
  // The expected order is swapped because the result is sorted by file name.
  ExpectSameSources({sources[1], sources[0]}, Decompile(library));
}

}  // namespace
}  // namespace varnelle

namespace varnelle {
namespace {

// The screens the program's start-up draws, shown from the compiled folder.
TEST(ScreensFolderTest, PaletteAndStartupScreensFitTheirUse) {
  // Parsed one by one rather than compiled, since the checks need fields such as uses and
  // resident. The map keeps them by entry number.
  const std::vector<ScreenSource> sources = ReadScreensFolder();
  std::map<int, SourceEntry> entries;
  for (const ScreenSource& s : sources) {
    SourceEntry e;
    std::string error;
    ASSERT_TRUE(ParseScreenSource(s, &e, &error)) << error;
    entries[e.number] = e;
  }
  // What a monochrome screen shows: normal, bright, underlined, reverse.
  // Black (0x00) only for what is hidden in colour too (same ink as paper).
  const std::set<uint8_t> monochromeShowsWell = {0x01, 0x07, 0x09, 0x0F, 0x70};
  // The fewest rows that tables 1 to 5 may have; element n - 1 belongs to entry n, and longer
  // tables pass.
  const size_t paletteBytes[] = {14, 4, 4, 4, 7};
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    // The count comes first because entries[n] would insert an empty entry for a missing number.
    ASSERT_TRUE(entries.count(n) && entries[n].isTable);
    EXPECT_GE(entries[n].colour.size(), paletteBytes[n - 1]);
  }
  for (const auto& [n, e] : entries) {
    if (!e.isTable) continue;
    for (size_t i = 0; i < e.colour.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "table " << n << " row " << i);
      EXPECT_NE(0x55, e.colour[i]);  // the primitives' "keep attribute"
      // The high four bits are the paper and the low four the ink: 11 is hidden, 1F is not.
      const bool hiddenInColour = (e.colour[i] >> 4) == (e.colour[i] & 0x0F);
      EXPECT_TRUE(monochromeShowsWell.count(e.mono[i]) || (e.mono[i] == 0x00 && hiddenInColour))
          << std::hex << int(e.mono[i]);
      EXPECT_FALSE(e.uses[i].empty());
    }
  }

  // The resident part holds the frequent small screens; the help pages and
  // the large screens are read from the file when shown.
  for (const auto& [n, e] : entries) {
    if (e.isTable) continue;
    SCOPED_TRACE(e.fileName);
    EXPECT_FALSE(n >= 29 && n <= 46 && e.resident) << "a resident help page";
    EXPECT_FALSE(e.width * e.height > 1000 && e.resident) << "a large resident screen";
  }
  EXPECT_TRUE(entries[9].resident);

  const std::vector<uint8_t> bytes = Compile(sources);
  MemoryDosFiles dos;
  dos.SetFile("QUINTAR.TSL", std::string(bytes.begin(), bytes.end()));
  ScreenLibrary library(dos);
  // FAIL returns only from the procedure given here, so the test is marked as failed but carries
  // on.
  ASSERT_EQ(0, library.OpenScreenLibrary("QUINTAR.TSL", [] { FAIL() << "screen unreadable"; }));
  // Rows and columns count from 1, so column c is at index c - 1 of the result. Cells holding 0
  // become dots, which keeps positions intact and the text searchable.
  auto rowText = [](const varnelle::Screen& screen, int r) {
    std::string out;
    for (int c = 1; c <= 80; ++c) out.push_back(static_cast<char>(screen.Char(r, c) ? screen.Char(r, c) : '.'));
    return out;
  };

  // The background band stays inside the frame on row 2.
  varnelle::Screen background;
  library.ShowScreen(background, 2, 0, 9);
  EXPECT_NE(std::string::npos, rowText(background, 2).find("Varnelle"));
  EXPECT_EQ(0, background.Char(2, 1));
  EXPECT_EQ(0, background.Char(2, 80));
  EXPECT_EQ(0, background.Char(3, 40));

  // The title screen: its invitation ends beside the cursor at row 23,
  // column 27, and it stays inside the frame.
  varnelle::Screen title;
  library.ShowScreen(title, 10, 0, 24);
  const std::string invitation = rowText(title, 23);
  EXPECT_NE(std::string::npos, invitation.find("touche"));
  // Drops the spaces and empty cells to the right. A row with nothing else would give npos, which
  // fails the next check as well.
  const size_t last = invitation.find_last_not_of(" .");
  EXPECT_TRUE(last == 24 || last == 25) << invitation;  // columns 25 or 26
  bool version = false;
  // The word may stand in any row from 10 to 23, so moving it within the title screen breaks
  // nothing here.
  for (int r = 10; r <= 23; ++r) version = version || rowText(title, r).find("version") != std::string::npos;
  EXPECT_TRUE(version);
  for (int r = 1; r <= 25; ++r) {
    EXPECT_EQ(0, title.Char(r, 1));
    EXPECT_EQ(0, title.Char(r, 80));
  }
  EXPECT_EQ(0, title.Char(24, 40));
}

}  // namespace
}  // namespace varnelle
