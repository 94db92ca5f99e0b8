#include "tui/message_box.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "text/cp437.h"
#include "text/strings.h"
#include "tui/library_entries.h"
#include "tui/palette.h"
#include "tui/video.h"

namespace varnelle {
namespace {

constexpr int kBoxTop = 10;
constexpr int kMaxBoxWidth = 78;
constexpr uint8_t kShadowAttr = 0x08;
constexpr uint8_t kMonochromeAdapter = 0;

struct BoxPrompt {
  std::string_view text;
  int column;
  int cursorColumn;
  int leastWidth;
};

// The prompt of each drawing mode; false for a mode that draws no box.
bool PromptOf(int mode, BoxPrompt* prompt) {
  static constexpr std::string_view kPatience = "Patience !....";
  static constexpr std::string_view kAnyKey = "Une touche pour continuer...";
  static constexpr std::string_view kYesNo = "Tapez O ou N:";
  switch (mode) {
    case BoxPatience: *prompt = {kPatience, 34, 48, 15}; return true;
    case BoxAcknowledge: *prompt = {kAnyKey, 27, 55, 28}; return true;
    case BoxQuestion: *prompt = {kYesNo, 32, 46, 15}; return true;
    case BoxQuietAcknowledge: *prompt = {kAnyKey, 27, 55, 29}; return true;
    default: return false;
  }
}

void CloseBox(Tui& tui) {
  MessageBoxState& box = tui.box;
  if (!box.open) return;  // closing twice must not paint an old image back
  PutImage(tui.screen, kBoxTop, box.boxColumn, box.saved);
  tui.keyboard.SetCursor(box.savedCursor >> 8, box.savedCursor & 0xFF);
  box.open = false;
}

// Waits for O or N in either case; every other key is ignored silently.
bool ReadYesNo(Keyboard& keyboard) {
  for (;;) {
    uint8_t ch = UpCase(KeyChar(keyboard.ReadKey()));
    if (ch == 'O') return true;
    if (ch == 'N') return false;
  }
}

}  // namespace

void ShowMessageBox(Tui& tui, std::string_view line1, std::string_view line2, int mode,
                    uint8_t attr) {
  if (mode == BoxClose) return CloseBox(tui);
  BoxPrompt prompt;
  if (!PromptOf(mode, &prompt)) return;

  Screen& screen = tui.screen;
  MessageBoxState& box = tui.box;
  int longest = static_cast<int>(std::max({line1.size(), line2.size(),
                                           static_cast<size_t>(prompt.leastWidth)}));
  int w = std::min(longest + 6, kMaxBoxWidth);
  int h = line2.empty() ? 7 : 8;
  box.boxColumn = (80 - w) / 2 + 1;
  // The box, the row below it and the two columns to its right, where the
  // shadow falls; the primitives cut what lies beyond column 80.
  SaveRegion(screen, kBoxTop, box.boxColumn, h + 1, w + 2, &box.saved);
  box.savedCursor = tui.keyboard.GetCursor();
  box.open = true;

  DrawBox(screen, kBoxTop, box.boxColumn, h, w, attr, attr, FrameDouble);
  if (screen.video.AdapterKind != kMonochromeAdapter) {
    // Cut at column 80 here too: a wide box's shadow falls off the screen.
    // The widest box begins in column 2, so the right shadow keeps at least
    // column 80.
    int below = box.boxColumn + 2;
    int right = box.boxColumn + w;
    FillAttr(screen, kBoxTop + h, below, 1, std::min(w, kScreenColumns + 1 - below), kShadowAttr);
    FillAttr(screen, kBoxTop + 1, right, h, std::min(2, kScreenColumns + 1 - right), kShadowAttr);
  }
  // A line too long for the widest box (a long file name) is cut at its
  // inner edge, so that it never overwrites the frame or leaves the box.
  const size_t inner = static_cast<size_t>(w - 2);
  WriteCentred(screen, 12, 1, 80, KeepAttribute, line1.substr(0, std::min(line1.size(), inner)));
  if (!line2.empty()) {
    WriteCentred(screen, 13, 1, 80, KeepAttribute, line2.substr(0, std::min(line2.size(), inner)));
  }

  int promptRow = h + 7;
  if (mode == BoxAcknowledge) tui.keyboard.Beep();
  WriteText(screen, promptRow, prompt.column, prompt.text);
  tui.keyboard.SetCursor(promptRow, prompt.cursorColumn);

  if (mode == BoxAcknowledge || mode == BoxQuietAcknowledge) {
    tui.keyboard.ReadKey();
    CloseBox(tui);
  } else if (mode == BoxPatience) {
    // The work that follows does not read the keyboard: show the notice now.
    tui.keyboard.Present();
  }
}

bool AskYesNo(Tui& tui, std::string_view line1, std::string_view line2, uint8_t attr) {
  ShowMessageBox(tui, line1, line2, BoxQuestion, attr);
  bool yes = ReadYesNo(tui.keyboard);
  ShowMessageBox(tui, "", "", BoxClose, attr);
  return yes;
}

bool AskYesNoAt(Tui& tui, int row, std::string_view question) {
  int length = static_cast<int>(question.size());
  int c = (71 - length) / 2 + 1;
  std::string text(question);
  text += " (O/N)  ";
  WriteText(tui.screen, row, c, text);
  tui.keyboard.SetCursor(row, c + length + 8);
  return ReadYesNo(tui.keyboard);
}

void OpenProgress(Tui& tui, int row, int col, uint16_t total, std::string_view title,
                  std::string_view text) {
  constexpr size_t kMaxText = 34;  // what fits inside the window
  tui.library.ShowScreen(tui.screen, row, col, kProgressScreen);
  text = text.substr(0, std::min(text.size(), kMaxText));
  int n = static_cast<int>(text.size());
  int c = col + (41 - n) / 2 + 1;
  WriteText(tui.screen, row + 1, c, text);
  tui.keyboard.SetCursor(row + 1, c + n);
  StartProgress(tui, row + 3, col + 4, 32, total, title);
}

void StartProgress(Tui& tui, int row, int col, int width, uint16_t total, std::string_view title) {
  constexpr size_t kMaxTitle = 20;
  ProgressState& bar = tui.progress;
  bar.row = row;
  bar.col = col;
  bar.width = width;
  bar.title.assign(title.substr(0, std::min(title.size(), kMaxTitle)));
  bar.scale = total == 0 ? 0.0 : 2.0 * width / total;
  bar.lookedHalves = -1;
  bar.lookedDone = 0;
}

bool StepProgress(Tui& tui, uint16_t done) {
  constexpr uint8_t kFullBlock = 0xDB;
  constexpr char kLeftHalfBlock[] = "\xDD";
  ProgressState& bar = tui.progress;
  // A count beyond the total must not draw past the bar's end.
  int halves = std::min(static_cast<int>(done * bar.scale + 0.5), 2 * bar.width);
  // The bar is drawn, the screen shown and the keyboard looked at when the
  // bar has grown, and every few units of work between: a look at each of
  // thousands of records showed the same screen again and again. Between
  // two looks the bar on the screen is the one it would be drawn as.
  if (halves == bar.lookedHalves && std::abs(done - bar.lookedDone) < kStepsBetweenLooks) return false;
  bar.lookedHalves = halves;
  bar.lookedDone = done;
  FillRect(tui.screen, bar.row, bar.col, 1, halves / 2, KeepAttribute, kFullBlock);
  if (halves % 2 == 1) WriteText(tui.screen, bar.row, bar.col + halves / 2, kLeftHalfBlock);
  if (!tui.keyboard.KeyPressed()) return false;
  if (tui.keyboard.ReadKey() != keys::Esc) return false;
  std::string question = "Annulation : " + bar.title;
  question += "; êtes-vous sûr ?"_cp437;
  return AskYesNo(tui, question, "", tui.palette.MainColours[ColourMessageBox]);
}

}  // namespace varnelle
