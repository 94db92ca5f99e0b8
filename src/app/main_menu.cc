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

const MainMenuCommand* CommandOf(int item, const MainMenuCommands& commands) {
  switch (item) {
    case ItemCreate: return &commands.create;
    case ItemOpen: return &commands.open;
    case ItemMerge: return &commands.merge;
    case ItemNewRecords: return &commands.newRecords;
    case ItemView: return &commands.view;
    case ItemInformation: return &commands.information;
    case ItemTitle: return &commands.titleScreen;
    default: return nullptr;
  }
}

AfterCommand RunItem(Context& ctx, MainMenuState& state, const MainMenuCommands& commands) {
  switch (state.item) {
    case ItemHelp:
      ShowHelp(ctx.tui, kMainMenuHelp);
      return AfterCommand::kRedrawMenu;
    case ItemQuit:
      state.quit = true;
      return AfterCommand::kRedrawMenu;  // when the menu next opens
    default:
      break;
  }
  const MainMenuCommand* command = CommandOf(state.item, commands);
  if (command == nullptr || !*command) return AfterCommand::kRedrawMenu;
  return (*command)(ctx);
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
    RunMenu(tui, layout, &state.item, &state.lastKey);
    switch (state.lastKey) {
      case keys::F1:
        ShowHelp(tui, kMainMenuHelp);
        break;
      case keys::Esc:
        state.quit = AskYesNo(tui, " Voulez-vous vraiment quitter Varnelle ? ", "", boxAttr);
        break;
      case keys::Enter:
        if (NeedsCatalog(state.item) && !ctx.catalog.catalogOpen) {
          ShowMessageBox(tui, "Vous ne pouvez effectuer cette opération avant d'avoir"_cp437,
                         "ouvert un catalogue existant. Veuillez le faire...    ", BoxAcknowledge,
                         boxAttr);
          break;
        }
        switch (RunItem(ctx, state, commands)) {
          case AfterCommand::kRedrawBackground:
            if (commands.drawBackground) commands.drawBackground(tui);
            state.drawn = false;
            break;
          case AfterCommand::kRedrawMenu:
            state.drawn = false;
            break;
          case AfterCommand::kNothing:
            break;
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace varnelle
