/*
 * Passes messages to io_.Err and declines every retry without waiting for an answer.
 */
#include "cli/stream_store_ui.h"

namespace varnelle {

bool StreamStoreUi::AskRetry(std::string_view message) {
  io_.Err(message);
  return false;
}

void StreamStoreUi::ShowMessage(std::string_view line1, std::string_view line2) {
  io_.Err(line1);
  // An empty line2 means a one-line message, so no second Err call.
  if (!line2.empty()) io_.Err(line2);
}

}  // namespace varnelle
