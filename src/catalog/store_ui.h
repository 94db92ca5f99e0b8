// How the store speaks to the user. The store never draws: the screen
// implements these as retry dialogs and message boxes, the command-line
// tool on stderr, and tests record what they are told.
#ifndef VARNELLE_CATALOG_STORE_UI_H_
#define VARNELLE_CATALOG_STORE_UI_H_

#include <cstdint>
#include <string_view>

namespace varnelle {

// A disk error that the user may mend (write-protected disk, empty drive,
// read or write fault). message is the French line (code page 437).
class RetryPrompt {
 public:
  virtual ~RetryPrompt() = default;
  // True: try the whole transfer again (Enter); false: give up (Esc).
  virtual bool AskRetry(std::string_view message) = 0;
};

// The loading progress box.
class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  virtual void Open(uint16_t total, std::string_view title, std::string_view text) = 0;
  // True when the user cancelled (and confirmed).
  virtual bool Step(uint16_t done) = 0;
};

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // An error or notice the user acknowledges (two French lines, the second
  // may be empty).
  virtual void ShowMessage(std::string_view line1, std::string_view line2) = 0;
  // A notice left up while work goes on, then taken down.
  virtual void OpenNotice(std::string_view line1) = 0;
  virtual void CloseNotice() = 0;
};

struct StoreUi {
  RetryPrompt& retry;
  ProgressSink& progress;
  MessageSink& messages;
};

}  // namespace varnelle

#endif  // VARNELLE_CATALOG_STORE_UI_H_
