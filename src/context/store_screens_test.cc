/*
 * Drives the store's three dialogs with typed keys and checks the console's captured frames as
 * well as the final screen, because a box that has been taken down can be seen only in a frame.
 * Where the screen is scribbled first, that background must come back unchanged.
 */
#include "context/store_screens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/tui_rig.h"
#include "text/cp437.h"

namespace varnelle {
namespace {

KeyCode Char(char c) { return KeyForCharacter(static_cast<uint8_t>(c)); }

// Keys to type, the answer expected and the beeps heard, one for each key read.
struct RetryCase {
  std::vector<KeyCode> keys;
  bool retry;
  int bells;
};

TEST(ScreenRetryPrompt, BeepsUntilEnterOrEscAndPutsTheRowsBack) {
  const std::vector<RetryCase> cases{
      {{keys::Enter}, true, 1},
      {{keys::Esc}, false, 1},
      {{Char('x'), keys::F1, keys::Space, keys::Enter}, true, 4},
      {{Char('o'), keys::Esc}, false, 2},
  };
  for (const RetryCase& c : cases) {
    TuiRig rig;
    rig.Scribble();
    Screen before = rig.screen;
    for (KeyCode k : c.keys) rig.console.Type(k);
    ScreenRetryPrompt prompt(rig.tui);
    EXPECT_EQ(c.retry, prompt.AskRetry("Le disque en A: est protégé en écriture. Opération annulée."_cp437));
    EXPECT_EQ(c.bells, rig.console.bells());
    EXPECT_EQ(0u, rig.console.KeysLeft());
    EXPECT_TRUE(rig.screen.memory == before.memory);
    EXPECT_EQ(7, rig.screen.cursorRow);
    EXPECT_EQ(33, rig.screen.cursorCol);

    // The first frame shows the box as it stood before the rows were put back.
    const Screen& shown = rig.console.frames.at(0);
    // These are the CP437 corners of a single-line frame, top left and bottom right: the box spans
    // rows 11 to 14 and the full width.
    EXPECT_EQ(0xDA, shown.Char(11, 1));
    EXPECT_EQ(0xD9, shown.Char(14, 80));
    EXPECT_EQ(0x70, shown.Attr(11, 1));
    EXPECT_EQ(0x0F, shown.Attr(12, 2));
    EXPECT_EQ(before.Char(10, 1), shown.Char(10, 1));
    EXPECT_EQ(before.Char(15, 1), shown.Char(15, 1));
    // 59 characters from column 11; 55 from column 13.
    EXPECT_EQ("Le disque en A: est protégé en écriture. Opération annulée.", RowText(shown, 12, 11, 59));
    EXPECT_EQ("Tapez <Enter> pour recommencer ou <Esc> pour annuler...", RowText(shown, 13, 13, 55));
    EXPECT_EQ(13, shown.cursorRow);
    EXPECT_EQ(78, shown.cursorCol);
  }
}

TEST(ScreenProgressSink, OpensTheWindowAtRow12Column20) {
  TuiRig rig;
  rig.Load(LibraryBuilder().StandardTables().Screen(20, 1, Filled(42, 6, ' '), 12).Build());
  ScreenProgressSink progress(rig.tui);
  progress.Open(10, "chargement", "Charge: \"A.KAT\"...");  // 18 characters: column 32
  EXPECT_EQ("Charge: \"A.KAT\"...", RowText(rig.screen, 13, 32, 18));
  EXPECT_FALSE(progress.Step(5));
  // 5 of 10 steps fill 16 cells, so the bar reaches column 39 and column 40 is still blank.
  for (int c = 24; c <= 39; ++c) EXPECT_EQ(0xDB, rig.screen.Char(15, c)) << c;
  EXPECT_EQ(' ', rig.screen.Char(15, 40)) << "half of the 32 cells";

  // Esc alone is not enough: the o answers the confirmation that follows.
  rig.console.Type({keys::Esc, Char('o')});
  EXPECT_TRUE(progress.Step(6)) << "Esc confirmed cancels";
}

TEST(ScreenMessageSink, MessagesWaitNoticesStayUntilClosed) {
  TuiRig rig;
  // Different colours in entries 11 and 12 tell the message box from the notice box in the checks
  // below.
  rig.palette.MainColours[11] = 0x4F;
  rig.palette.MainColours[12] = 0x2F;
  rig.Scribble();
  Screen before = rig.screen;
  ScreenMessageSink messages(rig.tui);

  rig.console.Type(keys::Space);
  messages.ShowMessage("Pas assez d'espace disque pour créer une nouvelle fiche."_cp437, "");
  EXPECT_EQ(1, rig.console.bells());
  EXPECT_EQ(0x4F, rig.console.frames.at(0).Attr(12, 11));
  EXPECT_EQ("Une touche pour continuer...", RowText(rig.console.frames.at(0), 14, 27, 28));
  EXPECT_TRUE(rig.screen.memory == before.memory);

  int presents = rig.console.presents();
  messages.OpenNotice("Catalogue courant mis à jour."_cp437);
  EXPECT_EQ(presents + 1, rig.console.presents()) << "a notice is shown at once";
  // Centred on 80 columns: 29 characters leave 51, so 25 go before the text and it starts at 26.
  EXPECT_EQ("Catalogue courant mis à jour.", RowText(rig.console.shown(), 12, 26, 29));
  EXPECT_EQ("Patience !....", RowText(rig.console.shown(), 14, 34, 14));
  EXPECT_EQ(0x2F, rig.console.shown().Attr(12, 30));
  messages.CloseNotice();
  EXPECT_TRUE(rig.screen.memory == before.memory);
  // Still the one beep of the message; the notice added none.
  EXPECT_EQ(1, rig.console.bells());
}

}  // namespace
}  // namespace varnelle
