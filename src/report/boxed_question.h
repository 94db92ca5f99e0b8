// A question asked in a single-framed box across three rows of the screen,
// answered by one letter or Esc; the rows are put back afterwards.
#ifndef VARNELLE_REPORT_BOXED_QUESTION_H_
#define VARNELLE_REPORT_BOXED_QUESTION_H_

#include <string_view>

#include "tui/tui.h"
#include "tui/video.h"

namespace varnelle {

class BoxedQuestion {
 public:
  // Saves rows top to top + 2 and draws the box over them in
  // MainColours[11]; the caller writes the question inside.
  BoxedQuestion(Tui& tui, int top);

  // Reads keys until the letter (either case) or Esc, then puts the rows
  // back. True for the letter.
  bool Answer(char letter);

 private:
  Tui& tui_;
  int top_;
  ScreenImage saved_;
};

}  // namespace varnelle

#endif  // VARNELLE_REPORT_BOXED_QUESTION_H_
