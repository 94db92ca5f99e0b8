/*
 * Binds the main menu's entries to the functions that run them; the menu calls through this table
 * and acts on the AfterCommand a command returns.
 */
#include "app/main_menu_commands.h"

#include "app/startup_screens.h"
#include "browse/view_menu.h"
#include "chooser/create_catalog_command.h"
#include "chooser/open_catalog_command.h"
#include "entry/record_entry.h"
#include "info/information_screen.h"
#include "merge/merge_command.h"
#include "tui/background.h"

namespace varnelle {

AfterCommand ShowTitleScreen(Context& ctx) {
  TitleScreen(ctx.tui);
  // Needs only the menu's own screen again; kRedrawBackground would run drawBackground as well.
  return AfterCommand::kRedrawMenu;
}

MainMenuCommands ProgramCommands() {
  return MainMenuCommands{
      .create = CreateCatalogCommand,
      .open = OpenCatalogCommand,
      .merge = MergeCommand,
      .newRecords = EnterNewRecords,
      .view = ViewMenu,
      .information = InformationScreen,
      .titleScreen = ShowTitleScreen,
      .drawBackground = DrawBackground,
  };
}

}  // namespace varnelle
