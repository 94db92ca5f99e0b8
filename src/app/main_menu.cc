#include "app/main_menu.h"

#include <array>

#include "text/cp437.h"
#include "tui/help.h"
#include "tui/library_entries.h"
#include "tui/menu.h"
#include "tui/message_box.h"
#include "tui/palette.h"

namespace varnelle {
namespace {

enum MainMenuItem : int {
  ItemCreate = 1,
  ItemOpen,
  ItemMerge,
  ItemNewRecords,
  ItemView,
  ItemInformation,
  ItemHelp,
  ItemTitle,
  ItemQuit,
};

bool NeedsCatalog(int item) { return item >= ItemMerge && item <= ItemInformation; }

// The command of each item, by item number; help and quit are the menu's own.
constexpr std::array<MainMenuCommand MainMenuCommands::*, ItemQuit + 1> kItemCommands{
    nullptr,
    &MainMenuCommands::create,
    &MainMenuCommands::open,
    &MainMenuCommands::merge,
    &MainMenuCommands::newRecords,
    &MainMenuCommands::view,
    &MainMenuCommands::information,
    nullptr,
    &MainMenuCommands::titleScreen,
    nullptr,
};

AfterCommand RunItem(Context& ctx, MainMenuState& state, const MainMenuCommands& commands) {
  switch (state.item) {
    case ItemHelp:
      ShowHelp(ctx.tui, kMainMenuHelp);
      return AfterCommand::kRedrawMenu;
    case ItemQuit:
      state.quit = true;
      return AfterCommand::kRedrawMenu;  // when the menu next opens
    default:
      // The menu leaves the item between 1 and 9.
      return (commands.*kItemCommands[static_cast<size_t>(state.item)])(ctx);
  }
}

}  // namespace

void MainMenu(Context& ctx, MainMenuState& state, const MainMenuCommands& commands) {
  static constexpr std::array<KeyCode, 3> kExitKeys{keys::Enter, keys::F1, keys::Esc};
  Tui& tui = ctx.tui;
  // Three columns of three boxed items; no edge exits, so every move wraps.
  const MenuLayout layout{.top = 12, .left = 3, .perColumn = 3, .itemHeight = 3, .itemWidth = 24,
                          .rowGap = 1, .colGap = 2, .cursorRow = 1, .cursorCol = 2,
                          .hotKeys = "COFNVIAGQ", .exitKeys = kExitKeys,
                          .highlightAttr = tui.palette.MainColours[ColourMenuHighlight]};

  const uint8_t boxAttr = tui.palette.MainColours[ColourMessageBox];
  state.quit = false;
  while (!state.quit) {
    if (!state.drawn) {
      tui.library.ShowScreen(tui.screen, 12, 3, kMainMenuScreen);
      state.drawn = true;
    }
    // Without edge exits the menu ends on its exit keys only.
    RunMenu(tui, layout, &state.item, &state.lastKey);
    if (state.lastKey == keys::F1) {
      ShowHelp(tui, kMainMenuHelp);
    } else if (state.lastKey == keys::Esc) {
      state.quit = AskYesNo(tui, " Voulez-vous vraiment quitter Varnelle ? ", "", boxAttr);
    } else if (NeedsCatalog(state.item) && !ctx.catalog.catalogOpen) {  // Enter, as the rest
      ShowMessageBox(tui, "Vous ne pouvez effectuer cette opération avant d'avoir"_cp437,
                     "ouvert un catalogue existant. Veuillez le faire...    ", BoxAcknowledge, boxAttr);
    } else {
      const AfterCommand after = RunItem(ctx, state, commands);
      if (after == AfterCommand::kRedrawBackground) commands.drawBackground(tui);
      if (after != AfterCommand::kNothing) state.drawn = false;
    }
  }
}

}  // namespace varnelle
