// What the main menu does once a command returns.
#ifndef VARNELLE_CONTEXT_AFTER_COMMAND_H_
#define VARNELLE_CONTEXT_AFTER_COMMAND_H_

namespace varnelle {

enum class AfterCommand {
  kNothing,           // the command left the menu as it found it
  kRedrawMenu,        // the menu's items are drawn again
  kRedrawBackground,  // the background behind the menu, then the items
};

}  // namespace varnelle

#endif  // VARNELLE_CONTEXT_AFTER_COMMAND_H_
