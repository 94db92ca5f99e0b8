/*
 * Checks boxes, questions and progress bars against a rig whose console hands out queued keys and
 * keeps a copy of the screen for each key awaited. Keys are queued before the call that reads
 * them, because a box that waits does not return until it is answered; what it showed meanwhile is
 * then found in the console's frames, in key order. The live screen shows what is left afterwards,
 * and comparing its memory with an earlier copy proves that covered cells came back. Rows and
 * columns count from 1.
 */
#include "tui/message_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/tui_rig.h"
#include "text/cp437.h"

namespace varnelle {
namespace {

constexpr uint8_t kBoxAttr = 0x4F;

struct Cell {
  int row, col;
};

KeyCode Char(char c) { return KeyForCharacter(static_cast<uint8_t>(c)); }

// One box and where its parts must land. The width is the longer line plus 6, but not below a
// least width that depends on the mode: 36 characters give 42 columns, while "Ok" still gets 35 in
// mode 5 and "Tri" 21 in mode 1. The box then starts at column (80 - width) / 2 + 1.
struct BoxCase {
  const char* name;
  std::string line1, line2;
  int mode;
  int width, column, height;  // of the box
  // The prompt is on row 14 under one line and row 15 under two. The cursor waits just after it,
  // 27 + 28 = 55, or one cell further for the question, 32 + 13 + 1 = 46.
  int promptRow, promptCol, cursorCol;
  std::string prompt;
};
// GoogleTest finds this by argument-dependent lookup and prints the name when a case fails,
// instead of the struct's raw bytes.
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class BoxGeometry : public ::testing::TestWithParam<BoxCase> {};

// Modes 2 and 5 close themselves after a key; the box is checked on the
// screen shown while the key was awaited. Modes 1 and 3 stay open.
TEST_P(BoxGeometry, DrawsTheBoxAndPromptAndRestoresOnClose) {
  const BoxCase& c = GetParam();
  TuiRig rig;
  rig.Scribble();
  Screen before = rig.screen;
  bool waits = c.mode == BoxAcknowledge || c.mode == BoxQuietAcknowledge;
  if (waits) rig.console.Type(keys::F3);
  ShowMessageBox(rig.tui, c.line1, c.line2, c.mode, kBoxAttr);
  // A mode that waits has already taken its box down when the call returns, so only the first
  // frame still shows it.
  const Screen& seen = waits ? rig.console.frames.at(0) : rig.screen;

  int left = c.column, right = c.column + c.width - 1, bottom = 9 + c.height;
  EXPECT_EQ(0xC9, seen.Char(10, left));
  EXPECT_EQ(0xBB, seen.Char(10, right));
  EXPECT_EQ(0xC8, seen.Char(bottom, left));
  EXPECT_EQ(0xBC, seen.Char(bottom, right));
  EXPECT_NE(0xC9, seen.Char(10, left - 1)) << "box starts further left";
  for (int r = 10; r <= bottom; ++r) {
    EXPECT_EQ(kBoxAttr, seen.Attr(r, left)) << r;
    EXPECT_EQ(kBoxAttr, seen.Attr(r, right)) << r;
  }
  // Shadow: the row below from two columns in, and two columns at the right.
  EXPECT_EQ(0x08, seen.Attr(bottom + 1, left + 2));
  EXPECT_EQ(0x08, seen.Attr(bottom + 1, right + 2));
  // The shadow is the box moved two columns right and one row down, so this cell and the one
  // beside the top row must keep their old attributes.
  EXPECT_EQ(before.Attr(bottom + 1, left + 1), seen.Attr(bottom + 1, left + 1));
  EXPECT_EQ(0x08, seen.Attr(11, right + 1));
  EXPECT_EQ(0x08, seen.Attr(bottom, right + 2));
  EXPECT_EQ(before.Attr(10, right + 1), seen.Attr(10, right + 1));

  // Centres n characters on 80 columns counted from 1: 36 characters run from column 23 to 58,
  // three columns inside each edge of a box at 20 to 61.
  int start1 = (82 - static_cast<int>(c.line1.size())) / 2;
  EXPECT_EQ(c.line1, RowText(seen, 12, start1, static_cast<int>(c.line1.size())));
  if (!c.line2.empty()) {
    int start2 = (82 - static_cast<int>(c.line2.size())) / 2;
    EXPECT_EQ(c.line2, RowText(seen, 13, start2, static_cast<int>(c.line2.size())));
  }
  EXPECT_EQ(c.prompt, RowText(seen, c.promptRow, c.promptCol, static_cast<int>(c.prompt.size())));
  EXPECT_EQ(c.promptRow, seen.cursorRow);
  EXPECT_EQ(c.cursorCol, seen.cursorCol);
  EXPECT_EQ(c.mode == BoxAcknowledge ? 1 : 0, rig.console.bells());

  if (!waits) ShowMessageBox(rig.tui, "", "", BoxClose, 0);
  EXPECT_TRUE(rig.screen.memory == before.memory);
  EXPECT_EQ(7, rig.screen.cursorRow);
  EXPECT_EQ(33, rig.screen.cursorCol);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, BoxGeometry,
    ::testing::Values(
        BoxCase{"NoRecordSelected", "Aucune fiche n'a ete selectionnee...", "", BoxAcknowledge,
                42, 20, 7, 14, 27, 55, "Une touche pour continuer..."},
        BoxCase{"PatienceOneWord", "Tri", "", BoxPatience, 21, 30, 7, 14, 34, 48, "Patience !...."},
        BoxCase{"QuestionTwoLines", "Premiere ligne", "Seconde ligne", BoxQuestion, 21, 30, 8, 15,
                32, 46, "Tapez O ou N:"},
        BoxCase{"QuietLeastWidth", "Ok", "", BoxQuietAcknowledge, 35, 23, 7, 14, 27, 55,
                "Une touche pour continuer..."},
        BoxCase{"LongLineSetsTheWidth", std::string(50, 'x'), "y", BoxAcknowledge, 56, 13, 8, 15,
                27, 55, "Une touche pour continuer..."}),
    [](const auto& info) { return info.param.name; });

// The shadow's cells must keep their attributes on this display, yet the box saves them all the
// same: columns 51 and 52 and row 17 lie outside the frame but come back on close.
TEST(MessageBox, NoShadowOnMonochromeButTheShadowCellsAreStillRestored) {
  TuiRig rig(false);
  rig.screen.video.AdapterKind = 0;
  rig.Scribble();
  Screen before = rig.screen;
  ShowMessageBox(rig.tui, "Tri", "", BoxPatience, 0x70);  // columns 30-50, rows 10-16
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(before.Attr(17, c), rig.screen.Attr(17, c)) << c;
  for (int r = 10; r <= 17; ++r) {
    EXPECT_EQ(before.Attr(r, 51), rig.screen.Attr(r, 51)) << r;
    EXPECT_EQ(before.Attr(r, 52), rig.screen.Attr(r, 52)) << r;
  }
  // Whatever is drawn there while the box is up goes when it closes.
  rig.screen.Char(17, 52) = 'Z';
  rig.screen.Char(11, 51) = 'Z';
  ShowMessageBox(rig.tui, "", "", BoxClose, 0);
  EXPECT_TRUE(rig.screen.memory == before.memory);
}

TEST(MessageBox, WidestBoxIsClippedAtColumn80AndRestoredExactly) {
  TuiRig rig;
  rig.Scribble();
  Screen before = rig.screen;
  rig.console.Type(keys::Enter);
  std::string line(75, 'w');  // 81 columns asked, 78 given: columns 2 to 79
  ShowMessageBox(rig.tui, line, "", BoxAcknowledge, kBoxAttr);
  const Screen& seen = rig.console.frames.at(0);
  EXPECT_EQ(0xC9, seen.Char(10, 2));
  EXPECT_EQ(0xBB, seen.Char(10, 79));
  EXPECT_EQ(0x08, seen.Attr(11, 80));
  EXPECT_EQ(0x08, seen.Attr(17, 80));
  // A box ending at column 79 has its shadow on columns 80 and 81, and only 80 exists. Written
  // without a limit, column 81 of row 17 would land on the first cell of row 18.
  EXPECT_EQ(before.Attr(18, 1), seen.Attr(18, 1)) << "the shadow does not wrap to the next row";
  EXPECT_EQ(before.Attr(11, 1), seen.Attr(11, 1));
  EXPECT_TRUE(rig.screen.memory == before.memory);
}

// The widest box has 76 cells inside its frame, columns 3 to 78. So 76 is the last length that
// fits, 77 the first that is cut, and 120 is long enough to make (82 - length) / 2 negative.
TEST(MessageBox, LinesLongerThanTheWidestBoxAreCutAtItsInnerEdge) {
  for (size_t length : {76u, 77u, 120u}) {
    TuiRig rig;
    rig.Scribble();
    Screen before = rig.screen;
    rig.console.Type(keys::Enter);
    std::string line1 = "<" + std::string(length - 2, 'a') + ">";
    std::string line2 = "[" + std::string(length - 2, 'b') + "]";
    ShowMessageBox(rig.tui, line1, line2, BoxAcknowledge, kBoxAttr);  // columns 2 to 79
    const Screen& seen = rig.console.frames.at(0);
    for (int r = 12; r <= 13; ++r) {
      EXPECT_EQ(0xBA, seen.Char(r, 2)) << length;
      EXPECT_EQ(0xBA, seen.Char(r, 79)) << length;
      EXPECT_EQ(before.Char(r, 1), seen.Char(r, 1)) << length;
      EXPECT_EQ(before.Char(r, 80), seen.Char(r, 80)) << length;
    }
    // The start of each line is kept; the cut falls at column 78.
    int start = length <= 76 ? (82 - static_cast<int>(length)) / 2 : 3;
    EXPECT_EQ('<', seen.Char(12, start)) << length;
    EXPECT_EQ('[', seen.Char(13, start)) << length;
    EXPECT_EQ(length <= 76 ? '>' : 'a', seen.Char(12, 78)) << length;
    EXPECT_TRUE(rig.screen.memory == before.memory);
  }
}

TEST(MessageBox, AModeThatIsNoBoxDrawsNothing) {
  TuiRig rig;
  rig.Scribble();
  const Screen before = rig.screen;
  ShowMessageBox(rig.tui, "Tri", "", 4, kBoxAttr);  // the gap between the modes
  EXPECT_TRUE(rig.screen.memory == before.memory);
  EXPECT_FALSE(rig.tui.box.open);
  EXPECT_EQ(0, rig.console.bells());
}

// The screen is changed between the two closes, since restoring the same saved cells onto an
// unchanged screen would go unnoticed.
TEST(MessageBox, ClosingTwiceLeavesTheScreenAlone) {
  TuiRig rig;
  ShowMessageBox(rig.tui, "Tri", "", BoxPatience, kBoxAttr);
  ShowMessageBox(rig.tui, "", "", BoxClose, 0);
  rig.Scribble();
  Screen drawn = rig.screen;
  ShowMessageBox(rig.tui, "", "", BoxClose, 0);
  EXPECT_TRUE(rig.screen.memory == drawn.memory);
}

// This mode awaits no key, so the call has to present the screen itself, or the box would not be
// seen before the work starts.
TEST(MessageBox, PatienceIsShownAtOnce) {
  TuiRig rig;
  int before = rig.console.presents();
  ShowMessageBox(rig.tui, "Tri de 125 fiches.", "", BoxPatience, kBoxAttr);
  EXPECT_EQ(before + 1, rig.console.presents());
  EXPECT_EQ("Tri de 125 fiches.", RowText(rig.console.shown(), 12, 32, 18));
}

struct YesNoCase {
  std::vector<KeyCode> keys;
  bool answer;
};

// A wrong key must be read and dropped, neither left in the queue nor taken as a no. The last key
// of each case is the one that answers, so an empty queue shows that everything before it was
// consumed.
TEST(AskYesNo, TakesOnlyOAndNInEitherCase) {
  const std::vector<YesNoCase> cases{
      {{Char('O')}, true},
      {{Char('o')}, true},
      {{Char('N')}, false},
      {{Char('n')}, false},
      {{keys::Enter, keys::Esc, Char('x'), Char('y'), keys::F1, Char('o')}, true},
      {{Char('0'), keys::Space, Char('n')}, false},
  };
  for (const YesNoCase& c : cases) {
    TuiRig rig;
    rig.Scribble();
    Screen before = rig.screen;
    for (KeyCode k : c.keys) rig.console.Type(k);
    EXPECT_EQ(c.answer, AskYesNo(rig.tui, " Voulez-vous vraiment quitter Varnelle ? ", "", kBoxAttr));
    EXPECT_EQ(0u, rig.console.KeysLeft());
    EXPECT_EQ(0, rig.console.bells()) << "other keys are ignored without a sound";
    EXPECT_EQ("Tapez O ou N:", RowText(rig.console.frames.at(0), 14, 32, 13));
    EXPECT_TRUE(rig.screen.memory == before.memory);
  }
}

// The suffix counts in the centring: 23 + 8 = 31 characters start at (82 - 31) / 2 = 25, and the
// cursor ends at 25 + 31 = 56.
TEST(AskYesNoAt, WritesTheQuestionCentredAndLeavesIt) {
  TuiRig rig;
  rig.console.Type({keys::Enter, Char('n')});
  std::string question = "Voulez-vous continuer ?";  // 23 characters: column 25
  EXPECT_FALSE(AskYesNoAt(rig.tui, 24, question));
  EXPECT_EQ(question + " (O/N)  ", RowText(rig.screen, 24, 25, 31));
  EXPECT_EQ(0, rig.screen.Char(24, 24));
  EXPECT_EQ(24, rig.console.frames.at(0).cursorRow);
  EXPECT_EQ(56, rig.console.frames.at(0).cursorCol);

  rig.console.Type(Char('O'));
  EXPECT_TRUE(AskYesNoAt(rig.tui, 3, question));
}

// The bar's row as the counts of full and half blocks drawn.
struct BarDrawn {
  int full = 0, half = 0;
};
// Counts over the whole row, so blocks drawn outside the bar raise the totals too.
BarDrawn ReadBar(const Screen& screen, int row) {
  BarDrawn drawn;
  for (int c = 1; c <= 80; ++c) {
    if (screen.Char(row, c) == 0xDB) ++drawn.full;
    if (screen.Char(row, c) == 0xDD) ++drawn.half;
  }
  return drawn;
}

struct StepCase {
  uint16_t total;
  uint16_t done;
  int full, half;
};

// The 32 cells are 64 half-cells, and the counts follow done * 64 / total rounded to the nearest.
// 1 of 100 is 0.64, so one half block; 51 of 100 is 32.64, rounded to 33, so 16 full and one half;
// 1 of 3 is 21.33, so 10 full and one half. A total of 0 draws nothing.
TEST(StepProgress, DrawsHalfCellsInTheWindowsColours) {
  const std::vector<StepCase> cases{
      {100, 0, 0, 0},  {100, 1, 0, 1},    {100, 50, 16, 0}, {100, 51, 16, 1},
      {100, 100, 32, 0}, {3, 1, 10, 1},   {0, 5, 0, 0},
      {100, 300, 32, 0},  // a count past the total stops at the bar's end
  };
  for (const StepCase& c : cases) {
    TuiRig rig;
    for (int col = 1; col <= 80; ++col) rig.screen.Attr(15, col) = 0x2F;
    StartProgress(rig.tui, 15, 24, 32, c.total, "recherche");
    EXPECT_FALSE(StepProgress(rig.tui, c.done));
    BarDrawn drawn = ReadBar(rig.screen, 15);
    EXPECT_EQ(c.full, drawn.full) << c.total << " " << c.done;
    EXPECT_EQ(c.half, drawn.half) << c.total << " " << c.done;
    for (int col = 1; col <= 80; ++col) EXPECT_EQ(0x2F, rig.screen.Attr(15, col));
    if (c.full > 0) {
      EXPECT_EQ(0xDB, rig.screen.Char(15, 24));
    }
    EXPECT_EQ(0, rig.screen.Char(15, 24 + 32)) << "nothing past the bar";
  }
}

struct CancelCase {
  uint16_t total;
  char answer;
  bool cancelled;
};

// The first step looks at the keyboard even though a step to 0 does not grow the bar. The case
// with a total of 0 shows that a work without units can be cancelled too.
TEST(StepProgress, EscAsksBeforeCancelling) {
  for (const CancelCase& c : {CancelCase{100, 'N', false}, CancelCase{100, 'o', true},
                              CancelCase{0, 'O', true}}) {
    TuiRig rig;
    rig.palette.MainColours[11] = kBoxAttr;
    StartProgress(rig.tui, 15, 24, 32, c.total, "chargement");
    rig.console.Type({keys::Esc, Char(c.answer)});
    Screen before = rig.screen;
    EXPECT_EQ(c.cancelled, StepProgress(rig.tui, 0));
    const std::string question = "Annulation : chargement; êtes-vous sûr ?";
    // question.size() would give 42, because ê and û take two bytes each in UTF-8.
    const int n = 40;  // characters on the screen
    const Screen& asked = rig.console.frames.at(1);  // frame 0: the Esc itself
    EXPECT_EQ(question, RowText(asked, 12, (82 - n) / 2, n));
    EXPECT_EQ(kBoxAttr, asked.Attr(10, (80 - (n + 6)) / 2 + 1));
    EXPECT_TRUE(rig.screen.memory == before.memory) << "the question box is taken down";
  }
}

// With 10 units each step adds about six half-cells, so the bar grows and the keyboard is looked
// at on all three steps.
TEST(StepProgress, OtherKeysAreDroppedAndTheWorkGoesOn) {
  TuiRig rig;
  StartProgress(rig.tui, 15, 24, 32, 10, "rapport");
  rig.console.Type({Char('x'), keys::Enter});
  EXPECT_FALSE(StepProgress(rig.tui, 1));
  EXPECT_FALSE(StepProgress(rig.tui, 2));
  EXPECT_EQ(0u, rig.console.KeysLeft());
  EXPECT_FALSE(StepProgress(rig.tui, 3)) << "no key waiting";
  EXPECT_EQ(2u, rig.console.frames.size()) << "no question was asked";
}

// A long work steps thousands of times: the keyboard is looked at (and the
// screen shown) as the bar grows and every kStepsBetweenLooks steps between,
// so that an Esc is still seen within that many steps of being typed.
TEST(StepProgress, ALongWorkLooksAtTheKeyboardAsTheBarGrowsAndEverySixteenSteps) {
  constexpr int kTotal = 5000;  // 64 half-cells: the bar grows every 78 steps or so
  {
    TuiRig rig;
    StartProgress(rig.tui, 15, 24, 32, kTotal, "rapport");
    for (int done = 1; done <= kTotal; ++done) ASSERT_FALSE(StepProgress(rig.tui, static_cast<uint16_t>(done)));
    EXPECT_EQ(32, ReadBar(rig.screen, 15).full);
    const size_t looks = rig.console.presented.size();
    // One look in 16 steps makes 5000 / 16 = 312. The upper bound adds 64 for the bar's growth and
    // one for the first step, 377 in all; a look on every step would fail it.
    EXPECT_GE(looks, static_cast<size_t>(kTotal / kStepsBetweenLooks));
    EXPECT_LE(looks, static_cast<size_t>(kTotal / kStepsBetweenLooks + 64 + 1));
    EXPECT_EQ(32, ReadBar(rig.console.presented.back(), 15).full) << "the full bar was shown";
  }
  for (int typedAfter : {1, 2, 15, 16, 17, 77, 78, 79, 1000, 4990}) {
    TuiRig rig;
    StartProgress(rig.tui, 15, 24, 32, kTotal, "rapport");
    int done = 1;
    for (; done <= typedAfter; ++done) ASSERT_FALSE(StepProgress(rig.tui, static_cast<uint16_t>(done)));
    rig.console.Type({keys::Esc, Char('O')});
    while (done <= kTotal && !StepProgress(rig.tui, static_cast<uint16_t>(done))) ++done;
    EXPECT_LE(done - typedAfter, kStepsBetweenLooks) << "typed after step " << typedAfter;
    // For 4990 the distance alone proves little: with the Esc missed, done would end at 5001, only
    // 11 steps on. The empty queue shows that the Esc and its answer were both read.
    EXPECT_EQ(0u, rig.console.KeysLeft()) << typedAfter;
  }
}

TEST(OpenProgress, ShowsTheWindowCentresTheTextAndStartsTheBar) {
  TuiRig rig;
  rig.Load(LibraryBuilder().StandardTables().Screen(20, 1, Filled(42, 6, '.'), 12).Build());
  std::string text = "Charge: \"ESSAI.KAT\"...";  // 22 characters
  OpenProgress(rig.tui, 12, 20, 4, "chargement", text);
  EXPECT_EQ(std::string(42, '.'), RowText(rig.screen, 12, 20, 42));
  EXPECT_EQ(0x2F, rig.screen.Attr(12, 20)) << "coloured by table 1, index 12";
  // (41 - 22) / 2 is 9 in integer division, so the text covers columns 30 to 51, with ten dots of
  // the window on either side.
  int c = 20 + (41 - 22) / 2 + 1;  // 30
  EXPECT_EQ(text, RowText(rig.screen, 13, c, 22));
  EXPECT_EQ('.', rig.screen.Char(13, c - 1));
  EXPECT_EQ(13, rig.screen.cursorRow);
  EXPECT_EQ(c + 22, rig.screen.cursorCol);

  EXPECT_FALSE(StepProgress(rig.tui, 4));
  std::string full;
  for (int i = 0; i < 32; ++i) full += "█";
  EXPECT_EQ(full, RowText(rig.screen, 15, 24, 32)) << "the bar: fourth row, fifth column";
  EXPECT_EQ('.', rig.screen.Char(15, 23));
  EXPECT_EQ('.', rig.screen.Char(15, 56));
}

// The program's own window, where the commands open it (a catalogue being
// loaded; the keyword search, in the right half of the screen): the whole
// frame is on the screen, the text inside it, and the bar grows over
// exactly the track drawn for it.
TEST(OpenProgress, TheProgramsWindowHoldsTheBarOnItsTrack) {
  const std::string library = ProgramLibrary();
  ASSERT_FALSE(library.empty());
  std::string track, half, full;
  for (int i = 0; i < 32; ++i) {
    track += "░";
    half += i < 16 ? "█" : "░";
    full += "█";
  }
  for (Cell at : {Cell{12, 20}, Cell{6, 41}}) {
    TuiRig rig;
    rig.Load(library);
    // 34 characters start (41 - 34) / 2 + 1 = 4 columns from the left edge and end at 37, which
    // leaves one cell before the frame at 39.
    const std::string text(34, 't');  // the longest text
    OpenProgress(rig.tui, at.row, at.col, 2, "essai", text);
    const int right = at.col + 39;
    EXPECT_EQ("╔", RowText(rig.screen, at.row, at.col, 1)) << at.col;
    EXPECT_EQ("╗", RowText(rig.screen, at.row, right, 1)) << at.col;
    EXPECT_EQ("╝", RowText(rig.screen, at.row + 5, right, 1)) << at.col;
    EXPECT_EQ("║", RowText(rig.screen, at.row + 1, right, 1)) << at.col;
    EXPECT_EQ(text, RowText(rig.screen, at.row + 1, at.col + 4, 34)) << at.col;

    const int bar = at.row + 3;
    EXPECT_EQ(track, RowText(rig.screen, bar, at.col + 4, 32)) << "the track, before any work";
    // One unit of two is 32 half-cells: 16 full blocks, no half block, and the rest of the track
    // untouched.
    EXPECT_FALSE(StepProgress(rig.tui, 1));
    EXPECT_EQ(half, RowText(rig.screen, bar, at.col + 4, 32)) << at.col;
    EXPECT_FALSE(StepProgress(rig.tui, 2));
    EXPECT_EQ(full, RowText(rig.screen, bar, at.col + 4, 32)) << at.col;
    // Nothing of the track is left on either side.
    EXPECT_EQ(std::string::npos, RowText(rig.screen, bar, at.col, 40).find("░")) << at.col;
  }
}

}  // namespace
}  // namespace varnelle
