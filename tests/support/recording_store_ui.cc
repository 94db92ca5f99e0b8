/*
 * Appends what each call was given, copied into strings of its own, to lists a test reads
 * afterwards; AskRetry and Step also answer, from the settings the test made.
 */
#include "support/recording_store_ui.h"

namespace varnelle {

// Empties the records only: retryAnswers, defaultRetry and cancelAtStep stay as set.
void RecordingStoreUi::Clear() {
  prompts.clear();
  messages.clear();
  notices.clear();
  noticesClosed = 0;
  progressOpens.clear();
  steps.clear();
}

bool RecordingStoreUi::AskRetry(std::string_view message) {
  prompts.emplace_back(message);
  if (retryAnswers.empty()) return defaultRetry;
  bool answer = retryAnswers.front();
  retryAnswers.pop_front();
  return answer;
}

void RecordingStoreUi::Open(uint16_t total, std::string_view title, std::string_view text) {
  progressOpens.push_back(ProgressOpen{total, std::string(title), std::string(text)});
}

bool RecordingStoreUi::Step(uint16_t done) {
  steps.push_back(done);
  // Needs the exact step: with cancelAtStep 3, calls for 2 and 4 do not cancel.
  return cancelAtStep != 0 && done == cancelAtStep;
}

void RecordingStoreUi::ShowMessage(std::string_view line1, std::string_view line2) {
  messages.emplace_back(std::string(line1), std::string(line2));
}

}  // namespace varnelle
