/*
 * Drives the main menu with scripted keys and checks what it ran, what it drew and the state it
 * left. A rig supplies a small screen library and commands that write to a log, so a test sees the
 * menu's own choices. The console keeps one frame for each key awaited: frame n, counted from 0,
 * is the screen just before key n is read. Keys are queued first; the menu then has to use them
 * all up.
 */
#include "app/main_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/context_rig.h"
#include "tui/video.h"

namespace varnelle {
namespace {

KeyCode Char(char c) { return KeyForCharacter(static_cast<uint8_t>(c)); }

// Screen 10 covers rows 12 to 22 and columns 3 to 78 when drawn. The help pages have a letter
// each, so one cell tells which page is up.
std::string MenuLibrary() {
  return LibraryBuilder()
      .StandardTables()
      .HelpFrames()
      .Screen(10, 1, Filled(76, 11, 'm'), 0)
      .Screen(29, 4, Filled(68, 18, 'A'))
      .Screen(30, 4, Filled(68, 18, 'B'))
      .Screen(31, 4, Filled(68, 18, 'C'))
      .Build();
}

// Runs the main menu over commands that log their names.
struct MenuRig : ContextRig {
  explicit MenuRig(const std::string& library = MenuLibrary()) {
    Load(library);
    // The commands hold this rig's address, so a rig must not be copied or moved once built.
    auto log = [this](const char* name, AfterCommand after = AfterCommand::kRedrawMenu) {
      return [this, name, after](Context&) {
        ran.push_back(name);
        return after;
      };
    };
    commands.create = log("create");
    commands.open = log("open");
    commands.merge = log("merge");
    // This result makes the menu call drawBackground afterwards, which adds a second entry to the
    // log.
    commands.newRecords = log("newRecords", AfterCommand::kRedrawBackground);
    commands.view = log("view", AfterCommand::kRedrawBackground);
    commands.information = log("information");
    commands.titleScreen = log("titleScreen");
    commands.drawBackground = [this](Tui&) { ran.push_back("drawBackground"); };
  }
  void Run(std::initializer_list<KeyCode> keys) {
    // Adds to keys already queued, so a caller may type its own first and pass none here.
    console.Type(keys);
    // Overwrites the catalogue's flag at each run: a test sets the rig's catalogOpen instead.
    catalog.catalogOpen = catalogOpen;
    MainMenu(ctx, state, commands);
    EXPECT_EQ(0u, console.KeysLeft());
  }
  bool catalogOpen = false;
  std::vector<std::string> ran;
  MainMenuCommands commands;
  MainMenuState state;
};

struct CommandCase {
  const char* name;
  bool catalogOpen;
  std::vector<KeyCode> keys;  // then Q and Enter quit
  std::vector<std::string> ran;
  int item;  // the item left current
};
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class MainMenuCommandsRun : public ::testing::TestWithParam<CommandCase> {};

TEST_P(MainMenuCommandsRun, EnterRunsTheHighlightedItem) {
  const CommandCase& c = GetParam();
  MenuRig rig;
  rig.catalogOpen = c.catalogOpen;
  for (KeyCode k : c.keys) rig.console.Type(k);
  rig.Run({});
  EXPECT_EQ(c.ran, rig.ran);
  EXPECT_EQ(c.item, rig.state.item);
  EXPECT_TRUE(rig.state.quit);
}

// Q moves the highlight to item 9 and Enter runs it, so a case that ends this way leaves item 9
// current.
const std::vector<KeyCode> kQuit{Char('q'), keys::Enter};
std::vector<KeyCode> Then(std::vector<KeyCode> keys) {
  keys.insert(keys.end(), kQuit.begin(), kQuit.end());
  return keys;
}

// Letters change meaning with the screen: at the menu O and N pick items 2 and 4, but after Esc
// they answer yes and no. So EscThenNo stays on item 1 and its Enter runs create, while EscThenYes
// quits on item 2, where Down had left it. In RefusedWithoutCatalog each Space closes a refusal,
// for items 3, 4, 5 and 6 in turn.
INSTANTIATE_TEST_SUITE_P(
    Items, MainMenuCommandsRun,
    ::testing::Values(
        CommandCase{"QuitAtOnce", false, Then({}), {}, 9},
        CommandCase{"Create", false, Then({keys::Enter}), {"create"}, 9},
        CommandCase{"Open", false, Then({keys::Down, keys::Enter}), {"open"}, 9},
        CommandCase{"Merge", true, Then({Char('f'), keys::Enter}), {"merge"}, 9},
        CommandCase{"NewRecords", true, Then({Char('n'), keys::Enter}),
                    {"newRecords", "drawBackground"}, 9},
        CommandCase{"View", true, Then({Char('V'), keys::Enter}), {"view", "drawBackground"}, 9},
        CommandCase{"Information", true, Then({Char('i'), keys::Enter}), {"information"}, 9},
        CommandCase{"TitleScreen", false, Then({Char('g'), keys::Enter}), {"titleScreen"}, 9},
        CommandCase{"HelpItem", false, Then({Char('a'), keys::Enter, keys::Esc}), {}, 9},
        CommandCase{"F1Help", false, Then({keys::F1, keys::PgDn, keys::Esc}), {}, 9},
        CommandCase{"HotKeyOnlyMoves", false, Then({Char('o'), Char('c'), keys::Enter}),
                    {"create"}, 9},
        CommandCase{"EscThenNo", false, Then({keys::Esc, Char('n'), keys::Enter}), {"create"}, 9},
        CommandCase{"EscThenYes", false, {keys::Down, keys::Esc, Char('o')}, {}, 2},
        CommandCase{"RefusedWithoutCatalog", false,
                    Then({Char('f'), keys::Enter, keys::Space, Char('n'), keys::Enter,
                          keys::Space, Char('v'), keys::Enter, keys::Space, Char('i'),
                          keys::Enter, keys::Space}),
                    {}, 9}),
    [](const auto& info) { return info.param.name; });

TEST(MainMenu, RefusalShowsTheTwoLineMessageAndLeavesTheMenuAsItWas) {
  MenuRig rig;
  rig.palette.MainColours[11] = 0x4F;
  // N lights item 4 by frame 1, Enter brings the message in frame 2, and F3 only closes it before
  // frame 3.
  rig.Run({Char('n'), keys::Enter, keys::F3, Char('q'), keys::Enter});
  const Screen& box = rig.console.frames.at(2);  // waiting on the F3
  EXPECT_EQ("Vous ne pouvez effectuer cette opération avant d'avoir", RowText(box, 12, 14, 54));
  EXPECT_EQ("ouvert un catalogue existant. Veuillez le faire...    ", RowText(box, 13, 14, 54));
  EXPECT_EQ(0x4F, box.Attr(10, 12));
  EXPECT_EQ(1, rig.console.bells());
  // After the message the menu is as before: not redrawn, item 4 still lit.
  const Screen& after = rig.console.frames.at(3);
  const Screen& first = rig.console.frames.at(1);
  EXPECT_TRUE(after.memory == first.memory);
}

TEST(MainMenu, EscAsksBeforeQuitting) {
  MenuRig rig;
  rig.palette.MainColours[11] = 0x4F;
  rig.Run({keys::Esc, Char('o')});
  const Screen& asked = rig.console.frames.at(1);
  EXPECT_EQ(" Voulez-vous vraiment quitter Varnelle ? ", RowText(asked, 12, 20, 41));
  EXPECT_EQ("Tapez O ou N:", RowText(asked, 14, 32, 13));
  EXPECT_EQ(0x4F, asked.Attr(12, 20));
}

// The menu's screen is drawn again unless the command says it put the
// screen back itself.
TEST(MainMenu, RedrawsItsScreenAfterACommandThatAsksAndKeepsTheItem) {
  struct Case {
    AfterCommand after;
    char menuCell;
  };
  for (const Case c : {Case{AfterCommand::kRedrawMenu, 'm'}, Case{AfterCommand::kNothing, 'x'}}) {
    SCOPED_TRACE(c.menuCell);
    MenuRig rig;
    rig.commands.create = [&rig, c](Context&) {
      // Every cell becomes x with attribute 0x07, so whatever differs afterwards was drawn by the
      // menu.
      FillRect(rig.screen, 1, 1, 25, 80, 0x07, 'x');
      return c.after;
    };
    rig.Run({keys::Enter, Char('q'), keys::Enter});
    const Screen& back = rig.console.frames.at(1);
    EXPECT_EQ(c.menuCell, back.Char(12, 3));
    EXPECT_EQ(c.menuCell, back.Char(22, 78));
    EXPECT_EQ('x', back.Char(11, 3)) << "only screen 10 is drawn again";
    EXPECT_EQ(0x30, back.Attr(13, 5)) << "item 1 highlighted again";

    // The state outlives the call: the next menu opens on item 9, drawn.
    rig.console.frames.clear();
    rig.Run({keys::Up, keys::Esc, Char('O')});
    // Item 9 is third in the third column: row 12 + 2*4 + 1 = 21, column 3 + 2*26 + 2 = 57.
    EXPECT_EQ(0x30, rig.console.frames.at(0).Attr(21, 57));
    EXPECT_EQ(8, rig.state.item);
  }
}

TEST(MainMenu, HelpOverTheMenuPutsItBack) {
  MenuRig rig;
  rig.Run({keys::F1, keys::Esc, Char('q'), keys::Enter});
  EXPECT_EQ('A', rig.console.frames.at(1).Char(4, 7)) << "help page 29 first";
  EXPECT_TRUE(rig.console.frames.at(0).memory == rig.console.frames.at(2).memory);
}

// The program's library: every item's label starts with its hot key
// where the highlight falls, the help bar's letters lie under its
// highlight, and the three help pages differ.
TEST(MainMenu, RunsOnTheProgramsLibrary) {
  std::string library = ProgramLibrary();
  ASSERT_FALSE(library.empty());
  MenuRig rig(library);
  rig.Run({Char('a'), keys::Enter, keys::PgDn, keys::PgDn, keys::Esc, Char('q'), keys::Enter});
  // Seven keys give seven frames: 0 the menu, 1 item 7 lit, 2 to 4 the help pages, 5 the menu
  // again, 6 item 9 lit. A wrong count stops the test, because the indexing below is unchecked.
  ASSERT_EQ(7u, rig.console.frames.size());
  const Screen& menu = rig.console.frames[0];
  const std::string hotKeys = "COFNVIAGQ";
  for (int i = 0; i < 9; ++i) {
    // Items run down the columns, three to each: V, with i = 4, lies at row 17, column 31.
    int row = 12 + (i % 3) * 4 + 1, col = 3 + (i / 3) * 26 + 2;
    EXPECT_EQ(hotKeys[i], menu.Char(row, col)) << "item " << i + 1;
  }
  std::vector<std::string> pages;
  for (int f = 2; f <= 4; ++f) {
    const Screen& help = rig.console.frames[f];
    EXPECT_EQ('P', help.Char(24, 6));
    EXPECT_EQ('S', help.Char(24, 31));
    EXPECT_EQ('Q', help.Char(24, 56));
    std::string page;
    for (int r = 4; r <= 21; ++r) page += RowText(help, r, 7, 68);
    pages.push_back(page);
  }
  EXPECT_NE(pages[0], pages[1]);
  EXPECT_NE(pages[1], pages[2]);
  EXPECT_NE(pages[0], pages[2]);
  // Compares text and not memory, since item 1 is lit in frame 0 but item 7 in frame 5.
  for (int r = 12; r <= 22; ++r) {
    EXPECT_EQ(RowText(menu, r), RowText(rig.console.frames[5], r)) << "menu drawn again, row " << r;
  }
}

}  // namespace
}  // namespace varnelle
