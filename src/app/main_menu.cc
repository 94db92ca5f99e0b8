#include "app/main_menu.h"

#include <array>

#include "text/cp437.h"
#include "tui/help.h"
#include "tui/menu.h"
#include "tui/message_box.h"

namespace varnelle {
namespace {

constexpr uint8_t kMenuScreen = 10;
constexpr std::array<uint8_t, 3> kMainMenuHelp{29, 30, 31};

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

void RunIf(const std::function<void()>& command) {
  if (command) command();
}

void RunItem(Tui& tui, MainMenuState& state, const MainMenuCommands& commands) {
  switch (state.item) {
    case ItemCreate: RunIf(commands.create); break;
    case ItemOpen: RunIf(commands.open); break;
    case ItemMerge: RunIf(commands.merge); break;
    case ItemNewRecords:
      RunIf(commands.newRecords);
      RunIf(commands.drawBackground);
      break;
    case ItemView:
      RunIf(commands.view);
      RunIf(commands.drawBackground);
      break;
    case ItemInformation: RunIf(commands.information); break;
    case ItemHelp: ShowHelp(tui, kMainMenuHelp); break;
    case ItemTitle: RunIf(commands.titleScreen); break;
    case ItemQuit: state.quit = true; break;
    default: break;
  }
}

}  // namespace

void MainMenu(Tui& tui, MainMenuState& state, const MainMenuCommands& commands) {
  static constexpr std::array<KeyCode, 3> kExitKeys{keys::Enter, keys::F1, keys::Esc};
  // Three columns of three boxed items; no edge exits, so every move wraps.
  const MenuLayout layout{.top = 12, .left = 3, .perColumn = 3, .itemHeight = 3, .itemWidth = 24,
                          .rowGap = 1, .colGap = 2, .cursorRow = 1, .cursorCol = 2,
                          .hotKeys = "COFNVIAGQ", .exitKeys = kExitKeys,
                          .highlightAttr = tui.palette.MainColours[1]};

  const uint8_t boxAttr = tui.palette.MainColours[11];
  state.quit = false;
  while (!state.quit) {
    if (!state.drawn) {
      tui.library.ShowScreen(tui.screen, 12, 3, kMenuScreen);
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
      case keys::Enter: {
        bool open = commands.catalogOpen && commands.catalogOpen();
        if (NeedsCatalog(state.item) && !open) {
          ShowMessageBox(tui, "Vous ne pouvez effectuer cette opération avant d'avoir"_cp437,
                         "ouvert un catalogue existant. Veuillez le faire...    ", BoxAcknowledge,
                         boxAttr);
        } else {
          state.drawn = false;
          RunItem(tui, state, commands);
        }
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace varnelle
