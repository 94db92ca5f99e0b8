// A StoreUi for tests: it records every prompt, progress call and message,
// answers retry prompts from a script (then with a default answer) and can
// cancel the progress at a chosen step.
#ifndef VARNELLE_TESTS_SUPPORT_RECORDING_STORE_UI_H_
#define VARNELLE_TESTS_SUPPORT_RECORDING_STORE_UI_H_

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "catalog/store_ui.h"

namespace varnelle {

class RecordingStoreUi : public RetryPrompt, public ProgressSink, public MessageSink {
 public:
  StoreUi ui() { return StoreUi{*this, *this, *this}; }

  // Retry answers, used in order; once used up, defaultRetry answers.
  std::deque<bool> retryAnswers;
  bool defaultRetry = false;
  // Step at which Step reports a cancel (0: never).
  uint16_t cancelAtStep = 0;

  // What the store said, in code page 437.
  std::vector<std::string> prompts;
  std::vector<std::pair<std::string, std::string>> messages;
  std::vector<std::string> notices;
  int noticesClosed = 0;
  struct ProgressOpen {
    uint16_t total;
    std::string title;
    std::string text;
  };
  std::vector<ProgressOpen> progressOpens;
  std::vector<uint16_t> steps;

  void Clear();

  bool AskRetry(std::string_view message) override;
  void Open(uint16_t total, std::string_view title, std::string_view text) override;
  bool Step(uint16_t done) override;
  void ShowMessage(std::string_view line1, std::string_view line2) override;
  void OpenNotice(std::string_view line1) override { notices.emplace_back(line1); }
  void CloseNotice() override { ++noticesClosed; }
};

}  // namespace varnelle

#endif  // VARNELLE_TESTS_SUPPORT_RECORDING_STORE_UI_H_
