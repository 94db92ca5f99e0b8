// Main-menu item F: another catalogue, picked with the file chooser, merged
// into the open one.
#ifndef VARNELLE_MERGE_MERGE_COMMAND_H_
#define VARNELLE_MERGE_MERGE_COMMAND_H_

#include "context/after_command.h"
#include "context/context.h"

namespace varnelle {

AfterCommand MergeCommand(Context& ctx);

}  // namespace varnelle

#endif  // VARNELLE_MERGE_MERGE_COMMAND_H_
