// The store's dialogs for a command-line tool: messages go to the error
// stream, and a disk error is given up at once, since there is nobody to
// mend the disk and press Enter.
#ifndef VARNELLE_CLI_STREAM_STORE_UI_H_
#define VARNELLE_CLI_STREAM_STORE_UI_H_

#include <cstdint>
#include <string_view>

#include "catalog/store_ui.h"
#include "cli/cli_output.h"

namespace varnelle {

class StreamStoreUi final : public RetryPrompt, public ProgressSink, public MessageSink {
 public:
  explicit StreamStoreUi(const CliOutput& io) : io_(io) {}

  bool AskRetry(std::string_view message) override;
  void Open(uint16_t, std::string_view, std::string_view) override {}
  bool Step(uint16_t) override { return false; }
  void ShowMessage(std::string_view line1, std::string_view line2) override;
  // Notices only say that work is going on: nothing to keep of them here.
  void OpenNotice(std::string_view) override {}
  void CloseNotice() override {}

  StoreUi ui() { return StoreUi{*this, *this, *this}; }

 private:
  const CliOutput& io_;
};

}  // namespace varnelle

#endif  // VARNELLE_CLI_STREAM_STORE_UI_H_
