// The program's main-menu commands: the one table that a new screen joins.
#ifndef VARNELLE_APP_MAIN_MENU_COMMANDS_H_
#define VARNELLE_APP_MAIN_MENU_COMMANDS_H_

#include "app/main_menu.h"

namespace varnelle {

MainMenuCommands ProgramCommands();

// Item G: the title screen again.
AfterCommand ShowTitleScreen(Context& ctx);

}  // namespace varnelle

#endif  // VARNELLE_APP_MAIN_MENU_COMMANDS_H_
