/*
 * Drives the help functions with typed keys and checks what the console saw at each read. HelpRig
 * loads a small library, scribbles on the screen and keeps a copy to compare with afterwards.
 * Pages and Numbers then spell a run as a string, one character for each recorded frame. Keys are
 * queued before the call, because help returns only after reading its last key.
 */
#include "tui/help.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/tui_rig.h"

namespace varnelle {
namespace {

// These are library entry numbers, not positions: entry 30 is page 2 here and page 1 in kOnePage.
constexpr std::array<uint8_t, 3> kThreePages{29, 30, 31};
constexpr std::array<uint8_t, 1> kOnePage{30};

KeyCode Char(char c) { return KeyForCharacter(static_cast<uint8_t>(c)); }

// Help frame screens of plain characters, and pages marked by a letter.
std::string HelpLibrary() {
  // A page of 68 by 18 cells drawn at row 4, column 7 ends at row 21, column 74, just inside the
  // frame.
  return LibraryBuilder()
      .StandardTables()
      .HelpFrames()
      .Screen(29, 4, Filled(68, 18, 'A'))
      .Screen(30, 4, Filled(68, 18, 'B'))
      .Screen(31, 4, Filled(10, 2, 'C'))  // a short page leaves the last one's rest
      .Build();
}

struct HelpRig : TuiRig {
  HelpRig() {
    Load(HelpLibrary());
    // The copy has to come after Scribble, or the comparison at the end would fail even when help
    // restored the screen.
    Scribble();
    before = screen;
  }
  // The page letter shown and the page number at each key read.
  std::string Pages() const {
    // Row 4, column 7 is the page's top left cell, so one character tells which page is up.
    std::string seen;
    for (const Screen& s : console.frames) seen += static_cast<char>(s.Char(4, 7));
    return seen;
  }
  std::string Numbers() const {
    std::string seen;
    for (const Screen& s : console.frames) seen += static_cast<char>(s.Char(22, 14));
    return seen;
  }
  Screen before;
};

struct TurnCase {
  std::vector<KeyCode> keys;
  std::string pages;  // the page shown at each key read
};

TEST(ShowHelp, TurnsAndWrapsThePages) {
  // Each letter is taken before its key acts, so the last one is the page on show when the leaving
  // key arrives. In the fifth case P lights the first item, Enter then acts as PgUp, and page 1
  // wraps to 3: AAC.
  const std::vector<TurnCase> cases{
      {{keys::PgDn, keys::PgDn, keys::PgDn, keys::Esc}, "ABCA"},
      {{keys::PgUp, keys::PgUp, keys::Esc}, "ACB"},
      {{keys::Enter, keys::Enter, keys::Esc}, "ABC"},  // the bar opens on "S"
      {{Char('s'), Char('S'), keys::Esc}, "AAA"},      // a hot key only moves the highlight
      {{Char('p'), keys::Enter, keys::Esc}, "AAC"},
      {{Char('p'), Char('s'), keys::Enter, keys::Esc}, "AAAB"},  // S lit, then Enter turns
      {{Char('q'), keys::Enter}, "AA"},
      {{keys::Left, keys::Enter, keys::Esc}, "AAC"},
      {{keys::F3, keys::PgDn, keys::Esc}, "AAB"},
  };
  for (const TurnCase& c : cases) {
    // A fresh rig for each case, since tui.helpItem would carry the highlight into the next one.
    HelpRig rig;
    for (KeyCode k : c.keys) rig.console.Type(k);
    ShowHelp(rig.tui, kThreePages);
    EXPECT_EQ(c.pages, rig.Pages());
    EXPECT_EQ(0u, rig.console.KeysLeft());
    EXPECT_TRUE(rig.screen.memory == rig.before.memory) << c.pages;
    // The cursor is kept outside the screen memory, so the comparison above does not cover it.
    EXPECT_EQ(7, rig.screen.cursorRow);
    EXPECT_EQ(33, rig.screen.cursorCol);
  }
}

TEST(ShowHelp, NoPagesShowNothing) {
  HelpRig rig;
  ShowHelp(rig.tui, HelpPages{});
  EXPECT_TRUE(rig.screen.memory == rig.before.memory);
  // No frame means that no key was waited for either.
  EXPECT_TRUE(rig.console.frames.empty());
}

TEST(ShowHelp, ASinglePageStaysUntilEsc) {
  HelpRig rig;
  // PgDn, PgUp and Enter each wrap from page 1 to page 1, so four reads show the same page four
  // times.
  rig.console.Type({keys::PgDn, keys::PgUp, keys::Enter, keys::Esc});
  ShowHelp(rig.tui, kOnePage);
  EXPECT_EQ("BBBB", rig.Pages());
  EXPECT_EQ("1111", rig.Numbers());
}

TEST(ShowHelp, CounterLineShowsPageOfPages) {
  HelpRig rig;
  rig.console.Type({keys::PgUp, keys::Esc});
  ShowHelp(rig.tui, kThreePages);
  const Screen& last = rig.console.frames.back();
  EXPECT_EQ("▄ Page 3 sur 3 ▄", RowText(last, 22, 7, 16));
  // The 1 is from the opening draw; PgUp wraps to 3, which is written over it in column 14.
  EXPECT_EQ("13", rig.Numbers());
  // The two 0x02 switches take no cell: the marked part is " Page 3 sur 3 ".
  EXPECT_EQ(0x13, last.Attr(22, 7));
  for (int c = 8; c <= 21; ++c) EXPECT_EQ(0x1E, last.Attr(22, c)) << c;
  EXPECT_EQ(0x13, last.Attr(22, 22));
  EXPECT_EQ('-', last.Char(22, 23)) << "the frame beyond the counter is kept";
}

TEST(ShowHelp, DrawsTheFrameAndThePageWhereTheyBelong) {
  HelpRig rig;
  rig.console.Type(keys::Esc);
  ShowHelp(rig.tui, kThreePages);
  const Screen& shown = rig.console.frames.at(0);
  EXPECT_EQ('-', shown.Char(1, 1));
  EXPECT_EQ('-', shown.Char(23, 80));
  EXPECT_EQ(0x1B, shown.Attr(1, 1)) << "screen 21 in table 4, index 1";
  EXPECT_EQ('=', shown.Char(24, 1));
  EXPECT_EQ('=', shown.Char(25, 80));
  EXPECT_EQ('-', shown.Char(4, 6));
  EXPECT_EQ('A', shown.Char(4, 7));
  EXPECT_EQ('A', shown.Char(21, 74));
  EXPECT_EQ('-', shown.Char(21, 75));
  // The bar's highlight on "S": row 24 from column 29 + 2, and the cursor
  // seven columns into the item.
  EXPECT_EQ(0x30, shown.Attr(24, 31));
  EXPECT_EQ(0x1F, shown.Attr(24, 30));
  EXPECT_EQ(24, shown.cursorRow);
  // Items are 22 wide with a gap of 3, so the second starts at 4 + 25 = 29, and 29 + 7 is 36.
  EXPECT_EQ(36, shown.cursorCol);
}

TEST(ShowHelp, TheBarKeepsItsItemFromOneCallToTheNext) {
  HelpRig rig;
  rig.console.Type({Char('q'), keys::Enter});
  ShowHelp(rig.tui, kThreePages);
  rig.console.Type(keys::Enter);  // still on "Q": leaves at once
  ShowHelp(rig.tui, kThreePages);
  EXPECT_EQ(0u, rig.console.KeysLeft());
  // Item 3 is "Q", for which Enter is turned into Esc.
  EXPECT_EQ(3, rig.tui.helpItem);
}

TEST(ShowHelpPage, ShowsThePageUntilAnyKeyAndRestores) {
  for (KeyCode key : {keys::F1, keys::Up, Char('x'), keys::Esc}) {
    HelpRig rig;
    rig.console.Type(key);
    ShowHelpPage(rig.tui, 29);
    const Screen& shown = rig.console.frames.at(0);
    EXPECT_EQ('A', shown.Char(4, 7));
    EXPECT_EQ('_', shown.Char(24, 1));
    EXPECT_EQ('-', shown.Char(1, 1));
    EXPECT_EQ(24, shown.cursorRow);
    EXPECT_EQ(26, shown.cursorCol);
    EXPECT_EQ(0u, rig.console.KeysLeft());
    EXPECT_TRUE(rig.screen.memory == rig.before.memory);
    EXPECT_EQ(7, rig.screen.cursorRow);
    EXPECT_EQ(33, rig.screen.cursorCol);
  }
}

TEST(WriteStatusLine, ClearsToColumn79AndMarksTheKeyNames) {
  TuiRig rig;
  rig.palette.MainColours[2] = 0x17;
  rig.palette.MainColours[3] = 0x1E;
  // Filler that differs from both spaces and the two colours, so an untouched cell can be told
  // from a cleared one.
  for (int c = 1; c <= 80; ++c) {
    rig.screen.Char(24, c) = 'x';
    rig.screen.Attr(24, c) = 0x40;
  }
  // The literal is split after \x02 because a hex escape takes in every hex digit that follows,
  // and the E of "Espace" is one.
  WriteStatusLine(rig.tui, 24, 22, "Tapez \x02" "Espace\x02 pour basculer cette valeur.");
  const std::string text = "Tapez Espace pour basculer cette valeur.";  // 40 cells: 22-61
  EXPECT_EQ(text, RowText(rig.screen, 24, 22, 40));
  // The cleared rest is 62 to 79, 18 cells.
  EXPECT_EQ(std::string(18, ' '), RowText(rig.screen, 24, 62, 18));
  for (int c = 1; c <= 21; ++c) {
    EXPECT_EQ('x', rig.screen.Char(24, c));
    EXPECT_EQ(0x40, rig.screen.Attr(24, c));
  }
  EXPECT_EQ('x', rig.screen.Char(24, 80)) << "column 80 is not touched";
  EXPECT_EQ(0x40, rig.screen.Attr(24, 80));
  for (int c = 22; c <= 79; ++c) {
    // "Tapez " fills 22 to 27 and the 0x02 takes no cell, so the marked word starts at 28.
    bool marked = c >= 28 && c <= 33;  // "Espace"
    EXPECT_EQ(marked ? 0x1E : 0x17, rig.screen.Attr(24, c)) << c;
  }
}

}  // namespace
}  // namespace varnelle
