// vkat check: the block chain of a file walked and described, nothing
// changed.
#ifndef VARNELLE_CLI_CHECK_COMMAND_H_
#define VARNELLE_CLI_CHECK_COMMAND_H_

#include "cli/catalog_session.h"

namespace varnelle {

int CheckCommand(CatalogSession& session);

}  // namespace varnelle

#endif  // VARNELLE_CLI_CHECK_COMMAND_H_
