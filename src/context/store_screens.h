// The store's dialogs on the screen: the disk-error retry notice, the
// loading progress box and the message boxes.
#ifndef VARNELLE_CONTEXT_STORE_SCREENS_H_
#define VARNELLE_CONTEXT_STORE_SCREENS_H_

#include <cstdint>
#include <string_view>

#include "catalog/store_ui.h"
#include "tui/tui.h"

namespace varnelle {

// The notice over rows 11-14: Enter retries, Esc gives up.
class ScreenRetryPrompt : public RetryPrompt {
 public:
  explicit ScreenRetryPrompt(Tui& tui) : tui_(tui) {}
  bool AskRetry(std::string_view message) override;

 private:
  Tui& tui_;
};

// The progress window at row 12, column 20.
class ScreenProgressSink : public ProgressSink {
 public:
  explicit ScreenProgressSink(Tui& tui) : tui_(tui) {}
  void Open(uint16_t total, std::string_view title, std::string_view text) override;
  bool Step(uint16_t done) override;

 private:
  Tui& tui_;
};

class ScreenMessageSink : public MessageSink {
 public:
  explicit ScreenMessageSink(Tui& tui) : tui_(tui) {}
  void ShowMessage(std::string_view line1, std::string_view line2) override;
  void OpenNotice(std::string_view line1) override;
  void CloseNotice() override;

 private:
  Tui& tui_;
};

// The three together, for the program object to hand to the store.
struct StoreScreens {
  explicit StoreScreens(Tui& tui) : retry(tui), progress(tui), messages(tui) {}
  StoreUi ui() { return StoreUi{retry, progress, messages}; }

  ScreenRetryPrompt retry;
  ScreenProgressSink progress;
  ScreenMessageSink messages;
};

}  // namespace varnelle

#endif  // VARNELLE_CONTEXT_STORE_SCREENS_H_
