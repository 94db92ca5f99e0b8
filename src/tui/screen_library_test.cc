/*
 * Checks opening, reading, showing and refusing screen libraries, using files held in memory and a
 * scripted console. Helpers describe tables and screens as source entries, BuildLibrary turns them
 * into bytes, and a ScreenLibrary opens those bytes under the name QUINTAR.TSL. Fetched screens
 * are compared as strings of alternating character and attribute bytes. When a fetch fails, the
 * library calls a handler, which may put a good file back for the retry, throw to leave the fetch,
 * or ask the user through the disk dialog. Separate tests cover marked text, the command-line
 * switches and the dialog.
 */
#include "tui/screen_library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fault_injecting_dos_files.h"
#include "support/memory_dos_files.h"
#include "support/script_console.h"
#include "tui/screen_source.h"

namespace varnelle {
namespace {

// The complete 27-byte library: a table as entry 1, a three-cell screen as
// entry 2 coloured by it, all of it resident.
const std::string k27ByteLibrary(
    "\x1B\x00\x00\x00\x00"
    "\x0D\x00\x00\x02"
    "\x11\x00\x00\x01"
    "\x1F\x4E\x07\x70"
    "\x03\x01\x02\x00\x01\x01\x41\x00\x02\x20",
    27);

struct Failed {};  // thrown by the test handlers to stop a retry loop

// The two vectors are the halves of one table, and ColourDisplay decides which half a fetch uses.
// Every call in these tests gives both halves the same length.
SourceEntry Table(int n, std::vector<uint8_t> colour, std::vector<uint8_t> mono) {
  SourceEntry e;
  e.number = n;
  e.isTable = true;
  e.fileName = std::to_string(n) + "-t.txt";
  e.colour = std::move(colour);
  e.mono = std::move(mono);
  return e;
}

// A screen of w x h cells: characters from `text` repeated, index `index`.
SourceEntry Screen(int n, int table, int w, int h, bool resident, std::string_view text = "ABC",
                   uint8_t index = 0) {
  SourceEntry e;
  e.number = n;
  e.fileName = std::to_string(n) + "-s.txt";
  e.table = table;
  e.resident = resident;
  e.width = w;
  e.height = h;
  // The cells are filled row by row and the text wraps around, so it must not be empty. "RS" on 4
  // x 2 cells gives RSRSRSRS.
  for (int i = 0; i < w * h; ++i) {
    e.characters.push_back(static_cast<uint8_t>(text[i % text.size()]));
    e.indexes.push_back(index);
  }
  return e;
}

// A failed build is recorded with EXPECT_TRUE because ASSERT_TRUE cannot be used in a function
// that returns a value. The test then goes on with whatever bytes there are.
std::string Build(const std::vector<SourceEntry>& entries) {
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(BuildLibrary(entries, &bytes, &error)) << error;
  return std::string(bytes.begin(), bytes.end());
}

// A library with a resident and two non-resident screens; entry 8 is the
// last one of the file and smaller than the buffer.
std::string MixedLibrary() {
  // The highest number is 8, so the directory has eight places although four entries exist. The
  // index given to each screen picks its colour: 1 is 0x4E, 2 is 0x2A and 3 is 0x3B.
  return Build({Table(1, {0x1F, 0x4E, 0x2A, 0x3B}, {0x07, 0x70, 0x0F, 0x01}), Screen(3, 1, 4, 2, true, "RS", 1),
                Screen(7, 1, 40, 10, false, "0123456789", 2), Screen(8, 1, 3, 1, false, "xyz", 3)});
}

// Gives two bytes a cell, row by row, so a comparison also catches a wrong number of cells: 3 x 1
// must give 6 bytes.
std::string Cells(const ScreenImage& image) {
  std::string out;
  for (int i = 0; i < image.width * image.height; ++i) {
    out.push_back(static_cast<char>(image.cells[2 * i]));
    out.push_back(static_cast<char>(image.cells[2 * i + 1]));
  }
  return out;
}

class ScreenLibraryTest : public ::testing::Test {
 protected:
  // The handler repairs the file at most once for each value put in repair. If the retry fails
  // again, repair is empty and Failed leaves the fetch, so a test cannot loop forever.
  void Open(const std::string& bytes) {
    dos.SetFile("QUINTAR.TSL", bytes);
    ASSERT_EQ(0, library.OpenScreenLibrary("QUINTAR.TSL", [this] {
      ++handlerCalls;
      if (repair) {
        dos.SetFile("QUINTAR.TSL", *repair);
        repair.reset();
        return;
      }
      throw Failed{};
    }));
  }

  // The order of these members matters: faulty wraps dos and library reads through faulty, so each
  // must exist before the next is constructed.
  MemoryDosFiles dos;
  FaultInjectingDosFiles faulty{dos};
  ScreenLibrary library{faulty};
  int handlerCalls = 0;
  std::optional<std::string> repair;  // the file the handler puts back
};

TEST_F(ScreenLibraryTest, The27ByteLibraryInBothHalves) {
  Open(k27ByteLibrary);
  ScreenImage image;
  library.FetchScreen(&image, 2);
  EXPECT_EQ(3, image.width);
  EXPECT_EQ(1, image.height);
  // The stored attribute runs are 02 00 and 01 01: two cells with index 0, then one with index 1.
  // The characters are 41, then the escape 00 02 20, which stands for two spaces. Hence A and a
  // space in 0x1F and a space in 0x4E.
  EXPECT_EQ(std::string("A\x1F \x1F \x4E", 6), Cells(image));
  uint8_t table[16];
  library.FetchAttributeTable(table, 1);
  // A fetched table has 16 attributes whatever its stored length. Those past the stored two are
  // filled with 0x07, in the mono half as well.
  std::vector<uint8_t> expected(16, 0x07);
  expected[0] = 0x1F;
  expected[1] = 0x4E;
  EXPECT_EQ(expected, std::vector<uint8_t>(table, table + 16));

  // The switch takes effect at the next fetch, without opening the library again.
  library.ColourDisplay = false;
  library.FetchScreen(&image, 2);
  EXPECT_EQ(std::string("A\x07 \x07 \x70", 6), Cells(image));
  library.FetchAttributeTable(table, 1);
  expected[0] = 0x07;
  expected[1] = 0x70;
  EXPECT_EQ(expected, std::vector<uint8_t>(table, table + 16));
  EXPECT_EQ(0, handlerCalls);
}

TEST_F(ScreenLibraryTest, TableOfFourIsPaddedAndPaletteTakesEachGroup) {
  // The tables are longer, equal to or shorter than the palette group they feed. Table 3 has five
  // attributes for a group of four and table 5 has eight for seven, so the last is dropped; table
  // 4 has one, so three are padded with 0x07.
  std::vector<uint8_t> main(14), mono(14);
  for (int i = 0; i < 14; ++i) main[i] = static_cast<uint8_t>(0x10 + i), mono[i] = static_cast<uint8_t>(0x80 + i);
  Open(Build({Table(1, main, mono), Table(2, {0x21, 0x22, 0x23, 0x24}, {1, 2, 3, 4}),
              Table(3, {0x31, 0x32, 0x33, 0x34, 0x35}, {1, 2, 3, 4, 5}), Table(4, {0x41}, {1}),
              Table(5, {0x51, 0x52, 0x53, 0x54, 0x56, 0x57, 0x58, 0x59}, {1, 2, 3, 4, 5, 6, 7, 8})}));
  uint8_t table[16];
  library.FetchAttributeTable(table, 2);
  EXPECT_EQ((std::vector<uint8_t>{0x21, 0x22, 0x23, 0x24, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}),
            std::vector<uint8_t>(table, table + 16));

  Palette palette;
  library.LoadPalette(&palette);
  EXPECT_EQ(main, std::vector<uint8_t>(palette.MainColours.begin(), palette.MainColours.end()));
  EXPECT_EQ((std::array<uint8_t, 4>{0x21, 0x22, 0x23, 0x24}), palette.ListColours);
  EXPECT_EQ((std::array<uint8_t, 4>{0x31, 0x32, 0x33, 0x34}), palette.FormColours);
  EXPECT_EQ((std::array<uint8_t, 4>{0x41, 0x07, 0x07, 0x07}), palette.HelpColours);
  EXPECT_EQ((std::array<uint8_t, 7>{0x51, 0x52, 0x53, 0x54, 0x56, 0x57, 0x58}), palette.ChooserColours);
  library.ColourDisplay = false;
  library.LoadPalette(&palette);
  EXPECT_EQ(mono, std::vector<uint8_t>(palette.MainColours.begin(), palette.MainColours.end()));
  EXPECT_EQ((std::array<uint8_t, 4>{1, 2, 3, 4}), palette.ListColours);
}

TEST_F(ScreenLibraryTest, NonResidentScreensComeFromTheFile) {
  const std::string bytes = MixedLibrary();
  Open(bytes);
  ScreenImage image;
  library.FetchScreen(&image, 7);
  ASSERT_EQ(40, image.width);
  ASSERT_EQ(10, image.height);
  // Cell counts from 0, so this is the last of the 400 cells. Its position is 9 * 40 + 39 = 399,
  // and 399 % 10 picks '9'. Index 2 gives the colour 0x2A.
  EXPECT_EQ('9', image.Cell(9, 39)[0]);
  EXPECT_EQ(0x2A, image.Cell(9, 39)[1]);
  // The last screen of the file is shorter than the buffer: read normally.
  library.FetchScreen(&image, 8);
  EXPECT_EQ(std::string("x\x3By\x3Bz\x3B"), Cells(image));
  library.FetchScreen(&image, 3);
  EXPECT_EQ(std::string("R\x4ES\x4ER\x4ES\x4ER\x4ES\x4ER\x4ES\x4E"), Cells(image));
  EXPECT_EQ(0, handlerCalls);
}

TEST_F(ScreenLibraryTest, FailedReadCallsTheHandlerUntilARetrySucceeds) {
  const std::string bytes = MixedLibrary();
  Open(bytes);
  ScreenImage image;
  // A read error: the handler is called once, the retry reads.
  faulty.FailNth(IoKind::kRead, 1, dos::kDriveNotReady, false);
  // The file is intact here, so putting the same bytes back changes nothing. Setting repair makes
  // the handler return instead of throwing, which lets the retry happen.
  repair = bytes;
  library.FetchScreen(&image, 7);
  EXPECT_EQ(1, handlerCalls);
  EXPECT_EQ(40, image.width);
  // The file cut before the screen (offset past its end), then put back.
  dos.SetFile("QUINTAR.TSL", bytes.substr(0, 60));
  repair = bytes;
  library.FetchScreen(&image, 8);
  EXPECT_EQ(2, handlerCalls);
  EXPECT_EQ(std::string("x\x3By\x3Bz\x3B"), Cells(image));
  // The file cut inside the last screen: what is left in the buffer from
  // an earlier read must not complete it.
  library.FetchScreen(&image, 7);
  // Bytes 5 + 28 and 5 + 29 hold the offset of entry 8, low byte first. Keeping four bytes from
  // there leaves the size and the attribute run but none of the three characters.
  const size_t screen8 = static_cast<uint8_t>(bytes[5 + 28]) | static_cast<uint8_t>(bytes[5 + 29]) << 8;
  dos.SetFile("QUINTAR.TSL", bytes.substr(0, screen8 + 4));
  repair = bytes;
  library.FetchScreen(&image, 8);
  EXPECT_EQ(3, handlerCalls);
  EXPECT_EQ(std::string("x\x3By\x3Bz\x3B"), Cells(image));
  // A failed seek to the screen, as a failed read.
  faulty.FailNth(IoKind::kSeek, 1, dos::kDriveNotReady, false);
  repair = bytes;
  library.FetchScreen(&image, 7);
  EXPECT_EQ(4, handlerCalls);
  EXPECT_EQ(40, image.width);
}

TEST_F(ScreenLibraryTest, WithoutAHandlerAScreenThatCannotBeReadIsEmpty) {
  dos.SetFile("QUINTAR.TSL", MixedLibrary());
  // An empty function stands for no handler. There is then nobody to ask for a retry, so a failed
  // fetch returns with a 0 x 0 image.
  ASSERT_EQ(0, library.OpenScreenLibrary("QUINTAR.TSL", {}));
  ScreenImage image;
  library.FetchScreen(&image, 3);
  EXPECT_EQ(4, image.width);
  library.FetchScreen(&image, 200);
  EXPECT_EQ(0, image.width);
  EXPECT_EQ(0, image.height);
}

TEST_F(ScreenLibraryTest, AFailedSeekOrReadWhileOpeningGivesTwo) {
  dos.SetFile("QUINTAR.TSL", MixedLibrary());
  // The header, the seek back to the start, the resident part.
  int failed = 0;
  // These are the steps of opening in the order listed above, failed one at a time. The second
  // read is reached only if the first read and the seek succeed.
  for (auto [kind, nth] : {std::pair{IoKind::kRead, 1}, std::pair{IoKind::kSeek, 1}, std::pair{IoKind::kRead, 2}}) {
    faulty.FailNth(kind, nth, dos::kReadFault, false);
    EXPECT_EQ(2, library.OpenScreenLibrary("QUINTAR.TSL", {}));
    // Comparing the running count proves that the planned fault was really hit, so the result 2
    // did not come from something else. A failed opening must also leave no file handle open.
    EXPECT_EQ(++failed, faulty.Injected());
    EXPECT_EQ(0, dos.OpenHandles());
  }
  faulty.ClearFault();
  EXPECT_EQ(0, library.OpenScreenLibrary("QUINTAR.TSL", {}));
}

// Damaged or hostile libraries: each is refused as a failed read (the
// handler is called) without reading or writing out of bounds.
TEST_F(ScreenLibraryTest, DamagedEntriesCallTheHandler) {
  const std::string good = MixedLibrary();
  // The header begins with the size of the resident part, low byte first. Directory entry n starts
  // at 5 + 4 * (n - 1), so entry 3 is at 5 + 8 and entry 7 at 5 + 24. Its first two bytes are the
  // offset of its data; its fourth is the length of a table or, for a screen, the number of its
  // table.
  const size_t r = static_cast<uint8_t>(good[0]) | static_cast<uint8_t>(good[1]) << 8;
  const size_t screen3 = static_cast<uint8_t>(good[5 + 8]) | static_cast<uint8_t>(good[5 + 9]) << 8;
  const size_t screen7 = static_cast<uint8_t>(good[5 + 24]) | static_cast<uint8_t>(good[5 + 25]) << 8;
  ASSERT_LT(r, 256u);  // the patches below change low bytes only
  // Overwrites bytes without changing the length of the file, so the offsets computed above stay
  // valid for the patched copy.
  auto with = [&](size_t at, std::string bytes) {
    std::string s = good;
    s.replace(at, bytes.size(), bytes);
    return s;
  };
  struct Case {
    const char* what;
    std::string library;
    uint8_t entry;
  };
  // 0x51 and 0x1A are 81 and 26, one more than the largest width and height. The patch 0x50 0x19
  // claims 80 x 25 = 2000 cells where data for 400 is stored. The table cases fetch screen 3,
  // whose own data is intact, because a screen is refused as well when its table cannot be used.
  const std::vector<Case> cases = {
      {"entry beyond the directory", good, 200},
      {"entry 0", good, 0},
      {"entry pointing past the file", with(5 + 24, "\xF0\xFF"), 7},
      {"no read buffer for the screens not resident", with(2, std::string(2, '\0')), 7},
      {"no resident part, so no directory", std::string(5, '\0'), 3},
      {"width 0", with(screen3, std::string(1, '\0')), 3},
      {"height 0", with(screen3 + 1, std::string(1, '\0')), 3},
      {"width 81", with(screen3, "\x51"), 3},
      {"height 26", with(screen3 + 1, "\x1A"), 3},
      {"runs past the resident part", with(screen3 + 2, std::string("\x01\x01", 2)), 3},
      {"escape past the read buffer", with(screen7, "\x50\x19"), 7},
      // A 2 x 1 screen in the last two resident bytes: its runs would lie
      // beyond the resident part.
      {"screen straddling the resident end",
       with(r - 2, "\x02\x01").replace(5 + 8, 1, 1, static_cast<char>(r - 2)), 3},
      {"table length 17", with(5 + 3, "\x11"), 3},
      {"table length 0", with(5 + 3, std::string(1, '\0')), 3},
      {"table outside the resident part", with(5, std::string(1, static_cast<char>(r - 2))), 3},
      {"table entry missing", with(5 + 8 + 3, "\x02"), 3},
      {"table entry beyond the directory", with(5 + 8 + 3, "\xFE"), 3},
      // The read buffer ends the block: an escape cut at the end of the file
      // must not read past it.
      {"escape cut at the end of the read buffer",
       std::string("\x11\x00\x06\x00\x00"
                   "\x0D\x00\x00\x02"
                   "\x11\x00\x00\x01"
                   "\x1F\x4E\x07\x70"
                   "\x02\x01\x02\x00\x61\x00",
                   23),
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    handlerCalls = 0;
    Open(c.library);
    ScreenImage image;
    // Opening still succeeds for each of these files; the damage shows when the entry is fetched.
    // With repair empty the handler throws at its first call, so the count must be exactly 1.
    EXPECT_THROW(library.FetchScreen(&image, c.entry), Failed);
    EXPECT_EQ(1, handlerCalls);
  }
}

// Random damage anywhere in a library: the loader and the decompiler
// either accept a screen of a valid size or refuse it, and never touch
// memory outside their buffers (the sanitizers watch).
TEST_F(ScreenLibraryTest, RandomDamageIsRefusedOrReadSafely) {
  const std::string good = MixedLibrary();
  uint32_t seed = 1234567;
  // A fixed seed makes every run damage the same bytes. The arithmetic wraps at 32 bits, and the
  // shift drops the low bits, which repeat after short periods in such a generator.
  auto next = [&seed] { return (seed = seed * 1103515245 + 12345) >> 8; };
  for (int round = 0; round < 1000; ++round) {
    std::string bad = good;
    // One to four bytes are overwritten. The same place may be hit twice, and a new byte may equal
    // the old one.
    for (int hits = 1 + next() % 4; hits > 0; --hits) bad[next() % bad.size()] = static_cast<char>(next());
    // Every seventh round also cuts the file to a shorter length, which can be 0.
    if (round % 7 == 0) bad.resize(next() % bad.size());
    dos.SetFile("QUINTAR.TSL", bad);
    if (library.OpenScreenLibrary("QUINTAR.TSL", [] { throw Failed{}; }) == 0) {
      // Entry 1 is a table fetched as a screen, and 9 lies just past the undamaged directory of
      // eight.
      for (uint8_t n : {1, 3, 7, 8, 9}) {
        ScreenImage image;
        try {
          library.FetchScreen(&image, n);
          ASSERT_TRUE(image.width >= 1 && image.width <= 80 && image.height >= 1 && image.height <= 25);
        } catch (const Failed&) {
        }
        uint8_t table[16];
        // This call stands outside the try block because a bad table must give attributes and not
        // reach the throwing handler.
        library.FetchAttributeTable(table, n);
      }
    }
    std::vector<ScreenSource> sources;
    std::string error;
    // The result is ignored: with random bytes either answer is right. It runs even when the
    // library could not be opened.
    DecompileLibrary(std::span(reinterpret_cast<const uint8_t*>(bad.data()), bad.size()), &sources, &error);
  }
}

TEST_F(ScreenLibraryTest, DamagedTableReadsAsPlainAttributes) {
  const std::string good = MixedLibrary();
  struct Case {
    const char* what;
    std::string patch;  // bytes 5 to 8: entry 1 of the directory
  };
  for (const Case& c : std::vector<Case>{{"past the file", std::string("\xF0\xFF\x00\x04", 4)},
                                         {"length 17", std::string("\x0D\x00\x00\x11", 4)},
                                         {"length 0", std::string("\x0D\x00\x00\x00", 4)}}) {
    SCOPED_TRACE(c.what);
    Open(good.substr(0, 5) + c.patch + good.substr(9));
    uint8_t table[16];
    // Unlike FetchScreen, this must not call the handler for a bad table: Failed would escape and
    // fail the test.
    library.FetchAttributeTable(table, 1);
    EXPECT_EQ(std::vector<uint8_t>(16, 0x07), std::vector<uint8_t>(table, table + 16));
    library.FetchAttributeTable(table, 250);  // not in the directory at all
    EXPECT_EQ(std::vector<uint8_t>(16, 0x07), std::vector<uint8_t>(table, table + 16));
  }
}

TEST_F(ScreenLibraryTest, RunsOfNoCellsOrPastTheEnd) {
  struct Case {
    const char* what;
    std::string stored;
    std::string cells;
  };
  const std::vector<Case> cases = {
      // An empty attribute run between two real ones, an empty character
      // run between two characters.
      {"runs of length 0", std::string("\x02\x01\x01\x00\x00\x01\x01\x01P\x00\x00ZQ", 13), "P\x11Q\x22"},
      // One attribute run of 261 cells and one character run of 9 fill the
      // two cells; the characters follow that single pair at once.
      {"runs longer than the screen", std::string("\x02\x01\x05\x11\x00\x09Y", 7), "Y\x22Y\x22"},
  };
  // ExpandScreen is called directly, without a library. The second stored case has the attribute
  // run 05 11: the low four bits of the second byte are index 1 and the high four add 256 to the
  // count, so 5 + 256 = 261 cells.
  const uint8_t table[16] = {0x11, 0x22};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenImage image;
    ASSERT_TRUE(ExpandScreen(std::span(reinterpret_cast<const uint8_t*>(c.stored.data()), c.stored.size()), table,
                             &image));
    EXPECT_EQ(c.cells, Cells(image));
  }
}

TEST_F(ScreenLibraryTest, ShowScreenCentresByTheSizeOfTheScreen) {
  struct Case {
    int width, height;
    int row, col;  // where the top-left cell lands
  };
  // Widths 79 and 80 both start in column 1 and 78 starts in column 2. Heights 23, 24 and 25 all
  // start in row 1, while 10 rows start in row 8.
  const std::vector<Case> cases = {{80, 1, 12, 1}, {79, 1, 12, 1}, {78, 1, 12, 2}, {3, 24, 1, 40},
                                   {3, 25, 1, 40}, {3, 23, 1, 40}, {3, 10, 8, 40}};
  std::vector<SourceEntry> entries = {Table(1, {0x1F}, {0x07})};
  for (size_t i = 0; i < cases.size(); ++i) {
    // Every other screen is resident, so centring is checked for screens from memory and from the
    // file.
    entries.push_back(Screen(10 + static_cast<int>(i), 1, cases[i].width, cases[i].height, i % 2 == 0, "#"));
  }
  Open(Build(entries));
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(testing::Message() << cases[i].width << "x" << cases[i].height);
    // The namespace is needed because the helper function Screen above hides the class of the same
    // name.
    varnelle::Screen screen;
    // Row 0 and column -5 are not places on the screen; values like these ask for centring.
    library.ShowScreen(screen, 0, -5, static_cast<uint8_t>(10 + i));
    int top = 0, left = 0;
    // Scanning backwards makes the last match the topmost row and, in that row, the leftmost
    // column.
    for (int r = 25; r >= 1; --r) {
      for (int c = 80; c >= 1; --c) {
        if (screen.Char(r, c) == '#') top = r, left = c;
      }
    }
    EXPECT_EQ(cases[i].row, top);
    EXPECT_EQ(cases[i].col, left);
    EXPECT_EQ(0x1F, screen.Attr(top, left));
  }
  varnelle::Screen screen;
  library.ShowScreen(screen, 3, 5, 11);  // explicit place, no centring
  EXPECT_EQ('#', screen.Char(3, 5));
  EXPECT_EQ(0, screen.Char(3, 4));
}

class OpeningTest : public ::testing::Test {
 protected:
  // Files that report a DOS version and the program's own place.
  struct Dos : MemoryDosFiles {
    uint16_t version = 0x0500;
    // The major version is in the high byte, so 0x0210 is 2.10. The tests change version between
    // openings.
    uint16_t DosVersion() override { return version; }
    std::string ProgramPath() override { return "A:\\PROG\\VARNELLE.EXE"; }
  };
  Dos dos;
  ScreenLibrary library{dos};
};

TEST_F(OpeningTest, CurrentDirectoryFirstThenBesideTheProgram) {
  // The file exists only beside the program at first, so the drive comes from the program path.
  // Once a copy is in the current directory, that one wins and the drive becomes C.
  dos.SetFile("A:\\PROG\\QUINTAR.TSL", k27ByteLibrary);
  EXPECT_EQ(0, library.OpenScreenLibrary("QUINTAR.TSL", [] {}));
  EXPECT_EQ('A', library.libraryDrive());
  EXPECT_EQ("QUINTAR.TSL", library.libraryName());

  dos.SetFile("QUINTAR.TSL", k27ByteLibrary);
  EXPECT_EQ(0, library.OpenScreenLibrary("QUINTAR.TSL", [] {}));
  EXPECT_EQ('C', library.libraryDrive());

  dos.Remove("QUINTAR.TSL");
  dos.version = 0x0210;  // DOS 2 does not know where the program lies
  EXPECT_EQ(1, library.OpenScreenLibrary("QUINTAR.TSL", [] {}));
  dos.version = 0x0300;
  dos.Remove("A:\\PROG\\QUINTAR.TSL");
  EXPECT_EQ(1, library.OpenScreenLibrary("QUINTAR.TSL", [] {}));
}

TEST_F(OpeningTest, ShortHeaderOrResidentPartGivesTwo) {
  // Three bytes are fewer than the five of the header; 26 bytes are one fewer than the resident
  // size 0x1B that the header states. Both files are found, so the result is 2 and not the 1 of a
  // missing file.
  for (const std::string& bytes : {std::string("\x1B\x00\x00", 3), k27ByteLibrary.substr(0, 26)}) {
    dos.SetFile("QUINTAR.TSL", bytes);
    EXPECT_EQ(2, library.OpenScreenLibrary("QUINTAR.TSL", [] {}));
  }
  EXPECT_EQ(0, dos.OpenHandles());
}

TEST(WriteMarkedTextTest, SwitchesAttributeAndStopsAtEightyCells) {
  struct Case {
    std::string text;
    std::string cells;  // characters with 'n' or 'm' for their attribute
  };
  // The literals are split after \x02 because a hex escape takes every hex digit that follows:
  // "\x02B" would be the single character 0x2B.
  const std::vector<Case> cases = {
      {"\x02\x02\x02", ""},
      {"A\x02" "B\x02" "C", "AnBmCn"},
      {"\x02" "F1\x02 pour", "Fm1m n"
                             "pnonunrn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    varnelle::Screen screen;
    WriteMarkedText(screen, 25, 3, 0x17, 0x1E, c.text);
    std::string seen;
    for (int col = 1; col <= 80; ++col) {
      // A cell of a new screen holds 0, which tells untouched cells from written spaces.
      if (screen.Char(25, col) == 0) continue;
      EXPECT_GE(col, 3);
      seen.push_back(static_cast<char>(screen.Char(25, col)));
      seen.push_back(screen.Attr(25, col) == 0x1E ? 'm' : 'n');
    }
    EXPECT_EQ(c.cells, seen);
  }
  varnelle::Screen screen;
  // The marker takes no cell: 79 x's fill columns 1 to 79, y lands in column 80 with the second
  // attribute, and z is dropped.
  WriteMarkedText(screen, 2, 1, 0x17, 0x1E, std::string(79, 'x') + "\x02yz");
  EXPECT_EQ('y', screen.Char(2, 80));
  EXPECT_EQ(0x1E, screen.Attr(2, 80));
  EXPECT_EQ(0, screen.Char(3, 1));  // nothing beyond the 80th cell
}

struct SwitchCase {
  uint16_t segment;
  std::vector<std::string> args;
  bool colour;
  bool retrace;
};

TEST(DisplaySwitchesTest, LettersInEitherCaseOneCharacterOnly) {
  // Segment 0xB800 starts as colour and 0xB000 as monochrome. C selects colour and turns the
  // retrace wait on; M selects monochrome and leaves the wait alone, so "C", "M" ends as
  // monochrome with the wait on. E and F turn the wait off. Unknown letters and longer arguments
  // change nothing.
  const std::vector<SwitchCase> cases = {
      {0xB800, {}, true, false},
      {0xB000, {}, false, false},
      {0xB000, {"c"}, true, true},
      {0xB800, {"/M", "cm", "MC"}, true, false},
      {0xB800, {"C", "M"}, false, true},
      {0xB800, {"C", "e"}, true, false},
      {0xB800, {"C", "F", "m"}, false, false},
      {0xB000, {"x", "C"}, true, true},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.segment << " " << c.args.size());
    ScriptConsole console;
    varnelle::Screen screen;
    // A mark that must be gone afterwards, even when no switch was given.
    screen.Char(5, 5) = 'Q';
    Keyboard keyboard(screen, console);
    MemoryDosFiles dos;
    ScreenLibrary library(dos);
    VideoState video;
    video.segment = c.segment;
    video.RetraceWait = false;
    ReadDisplaySwitches(c.args, keyboard, &video, &library);
    EXPECT_EQ(c.colour, library.ColourDisplay);
    EXPECT_EQ(c.retrace, video.RetraceWait);
    EXPECT_EQ(!c.colour, console.monochrome());
    EXPECT_EQ(' ', screen.Char(5, 5));  // the mode was set again
  }
}

class DiskDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dos.SetFile("QUINTAR.TSL", k27ByteLibrary);
    ASSERT_EQ(0, library.OpenScreenLibrary("QUINTAR.TSL", [] {}));
    for (int r = 1; r <= 25; ++r) {
      // The letters change from cell to cell, so a screen restored with a shift or a gap would not
      // compare equal.
      for (int c = 1; c <= 80; ++c) screen.Char(r, c) = 'a' + (r + c) % 26, screen.Attr(r, c) = 0x1E;
    }
    keyboard.SetCursor(4, 9);
  }
  ScriptConsole console;
  varnelle::Screen screen;
  Keyboard keyboard{screen, console};
  MemoryDosFiles dos;
  ScreenLibrary library{dos};
};

TEST_F(DiskDialogTest, EnterRestoresTheScreenOtherKeysBeepAgain) {
  const varnelle::Screen before = screen;
  console.Type({keys::F1, KeyForCharacter('x'), keys::Enter});
  EXPECT_EQ(LibraryDiskAnswer::kRetry, AskForLibraryDisk(keyboard, library));
  // One beep when the dialog opens and one for each of the two keys it does not accept.
  EXPECT_EQ(3, console.bells());
  EXPECT_EQ(before.memory, screen.memory);
  // The row is in the high byte and the column in the low one, so this is the row 4, column 9 set
  // in SetUp. The memory comparison does not cover the cursor.
  EXPECT_EQ(0x0409, keyboard.GetCursor());
  // What the user saw while the dialog waited.
  const varnelle::Screen& shown = console.shown();
  // 0xDA and 0xD9 are the upper left and lower right corners of a single-line frame in code page
  // 437, so the box fills rows 11 to 14 at full width.
  EXPECT_EQ(0xDA, shown.Char(11, 1));
  EXPECT_EQ(0x70, shown.Attr(11, 1));
  EXPECT_EQ(0xD9, shown.Char(14, 80));
  EXPECT_EQ(0x0F, shown.Attr(12, 2));
  EXPECT_EQ("│  Disk with \"QUINTAR.TSL\" is missing from drive C: or that file is corrupt.   │",
            console.Row(12));
  EXPECT_EQ("│   Press Enter to retry file or press ESC to abort program and exit to DOS.   │",
            console.Row(13));
  EXPECT_EQ(13, shown.cursorRow);
  EXPECT_EQ(78, shown.cursorCol);
}

TEST_F(DiskDialogTest, AsTheHandlerItRetriesTheFetchOnEnter) {
  const std::string bytes = MixedLibrary();
  dos.SetFile("QUINTAR.TSL", bytes);
  // Opening again replaces the empty handler from SetUp. The lambda holds bytes by reference,
  // which works because the fetch happens before bytes goes out of scope.
  ASSERT_EQ(0, library.OpenScreenLibrary("QUINTAR.TSL", [this, &bytes] {
    ASSERT_EQ(LibraryDiskAnswer::kRetry, AskForLibraryDisk(keyboard, library));
    dos.SetFile("QUINTAR.TSL", bytes);  // the disk is back
  }));
  dos.SetFile("QUINTAR.TSL", bytes.substr(0, 70));  // the disk taken out
  console.Type(keys::Enter);
  ScreenImage image;
  library.FetchScreen(&image, 8);
  // One beep means that the dialog came up once and the first retry succeeded.
  EXPECT_EQ(1, console.bells());
  EXPECT_EQ(std::string("x\x3By\x3Bz\x3B"), Cells(image));
  EXPECT_EQ(0u, console.KeysLeft());
}

// The program then ends through its shutdown (see the program's tests).
TEST_F(DiskDialogTest, EscClearsTheScreenAndAsksToEndTheProgram) {
  console.Type(keys::Esc);
  EXPECT_EQ(LibraryDiskAnswer::kEndProgram, AskForLibraryDisk(keyboard, library));
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      ASSERT_EQ(' ', screen.Char(r, c));
      ASSERT_EQ(0x07, screen.Attr(r, c));
    }
  }
  EXPECT_EQ(0x0101, keyboard.GetCursor());
}

}  // namespace
}  // namespace varnelle
