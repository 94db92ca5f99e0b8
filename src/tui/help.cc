/*
 * Shows help over whatever is on the screen and puts that back afterwards. Both help functions
 * take a SavedScreen before they draw, and its destructor restores image and cursor on return.
 * ShowHelp alternates between drawing a page and RunHelpMenu, which turns the chosen bar item into
 * a key. The chosen item lives in tui.helpItem, so it outlasts the call. WriteStatusLine stands
 * apart and saves nothing.
 */
#include "tui/help.h"

#include <array>
#include <string>

#include "text/strings.h"
#include "tui/library_entries.h"
#include "tui/menu.h"
#include "tui/palette.h"
#include "tui/screen_library.h"
#include "tui/video.h"

namespace varnelle {
namespace {

constexpr int kPageRow = 4;
constexpr int kPageCol = 7;

// The whole screen and the cursor, put back when help closes.
class SavedScreen {
 public:
  explicit SavedScreen(Tui& tui) : tui_(tui), cursor_(tui.keyboard.GetCursor()) {
    SaveRegion(tui.screen, 1, 1, kScreenRows, kScreenColumns, &image_);
  }
  ~SavedScreen() {
    PutImage(tui_.screen, 1, 1, image_);
    // The cursor was packed into one word: 0x0721 goes back as row 7, column 33.
    tui_.keyboard.SetCursor(cursor_ >> 8, cursor_ & 0xFF);
  }

 private:
  Tui& tui_;
  uint16_t cursor_;
  ScreenImage image_;
};

// The help bar; Enter stands for the key of the chosen item.
KeyCode RunHelpMenu(Tui& tui) {
  static constexpr std::array<KeyCode, 4> kExitKeys{keys::PgUp, keys::PgDn, keys::Esc, keys::Enter};
  static constexpr std::array<KeyCode, 3> kItemKeys{keys::PgUp, keys::PgDn, keys::Esc};
  const MenuLayout layout{.top = 24, .left = 4, .perColumn = 1, .itemHeight = 1, .itemWidth = 22,
                          .rowGap = 1, .colGap = 3, .cursorRow = 0, .cursorCol = 7,
                          .hotKeys = "PSQ", .exitKeys = kExitKeys,
                          .highlightAttr = tui.palette.MainColours[ColourMenuHighlight]};
  KeyCode key = 0;
  RunMenu(tui, layout, &tui.helpItem, &key);
  // helpItem counts from 1: Enter on item 2 reads kItemKeys[1], which is PgDn.
  if (key == keys::Enter) key = kItemKeys[tui.helpItem - 1];
  return key;
}

}  // namespace

void ShowHelp(Tui& tui, HelpPages pages) {
  if (pages.empty()) return;
  SavedScreen saved(tui);
  tui.library.ShowScreen(tui.screen, 1, 1, kHelpTopScreen);
  tui.library.ShowScreen(tui.screen, 24, 1, kHelpPagesFoot);

  const int n = static_cast<int>(pages.size());
  // Room for the page number is left after "Page"; it goes in column 14.
  std::string counter = "\xDC\x02 Page   sur ";
  counter += IntToStr(n);
  counter += " \x02\xDC";
  WriteMarkedText(tui.screen, 22, 7, tui.palette.HelpColours[HelpPlain], tui.palette.HelpColours[HelpMarked], counter);
  tui.keyboard.SetCursor(25, 80);

  int page = 1;
  KeyCode key = 0;
  while (key != keys::Esc) {
    tui.library.ShowScreen(tui.screen, kPageRow, kPageCol, pages[page - 1]);
    WriteText(tui.screen, 22, 14, IntToStr(page));
    // A page is drawn again only when its number changes. With a single page PgDn gives 1 again,
    // so the inner loop just reads the next key.
    const int shown = page;
    do {
      key = RunHelpMenu(tui);
      if (key == keys::PgDn) page = page < n ? page + 1 : 1;
      if (key == keys::PgUp) page = page > 1 ? page - 1 : n;
    } while (key != keys::Esc && page == shown);
  }
}

void ShowHelpPage(Tui& tui, uint8_t page) {
  SavedScreen saved(tui);
  tui.library.ShowScreen(tui.screen, 1, 1, kHelpTopScreen);
  tui.library.ShowScreen(tui.screen, 24, 1, kHelpPageFoot);
  tui.keyboard.SetCursor(24, 26);
  tui.library.ShowScreen(tui.screen, kPageRow, kPageCol, page);
  tui.keyboard.ReadKey();
}

void WriteStatusLine(Tui& tui, int row, int col, std::string_view text) {
  const uint8_t plain = tui.palette.MainColours[ColourBackground];
  // The width stops one short of the last column: from column 22 it is 58 cells, 22 to 79.
  FillRect(tui.screen, row, col, 1, kScreenColumns - col, plain, ' ');
  WriteMarkedText(tui.screen, row, col, plain, tui.palette.MainColours[ColourPromptMarked], text);
}

}  // namespace varnelle
