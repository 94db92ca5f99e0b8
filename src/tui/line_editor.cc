/*
 * Runs the editing of one field: EditLine copies the text into a FieldEdit, feeds it keys until
 * one ends the edit, then stores the result and redraws the field in its normal look. A key's
 * character byte decides its path: below 0x20 it goes to Control, otherwise it must be in the
 * allowed set and goes to Type. Both work on the same copy and cursor position, and the insert
 * setting they use lives in the caller's EditorState, so it outlasts the field.
 */
#include "tui/line_editor.h"

#include <algorithm>

#include "text/strings.h"
#include "tui/video.h"

namespace varnelle {

namespace {

constexpr uint8_t kFillMark = 0xFA;
constexpr int kMaxField = 80;

CharSet Range(CharSet set, int from, int to) {
  for (int c = from; c <= to; ++c) set.set(static_cast<size_t>(c));
  return set;
}

bool IsSeparator(char c) { return WordSeparators.find(c) != std::string_view::npos; }

// One running edit: the working copy, the cursor and the field on screen.
class FieldEdit {
 public:
  FieldEdit(Keyboard& kb, EditorState& st, int row, int column, int maxLength)
      : kb_(kb), st_(st), row_(row), column_(column), maxLength_(maxLength) {}

  // Never longer than maxLength_, and p stays between 0 and its size. Code that indexes or erases
  // at p depends on both.
  std::string work;
  int p = 0;  // characters left of the cursor

  void Redraw() {
    std::string shown = work;
    PadWith(&shown, static_cast<char>(kFillMark), maxLength_);
    WriteText(kb_.screen(), row_, column_, shown);
  }
  void PlaceCursor() { kb_.SetCursor(row_, column_ + p); }
  void ShowMode() { kb_.SetCursorShape(st_.insertMode ? kCursorInsertBlock : st_.normalCursorShape); }

  // A character with the cursor at the field's end is refused with a beep;
  // false then.
  bool Type(uint8_t c, bool upperCase) {
    if (p >= maxLength_) {
      kb_.Beep();
      return false;
    }
    if (upperCase) c = UpCase(c);
    ++p;
    size_t at = static_cast<size_t>(p - 1);
    // p has already moved on, so a shorter text means the cursor stood right behind it: the
    // character is appended in either mode.
    if (work.size() < static_cast<size_t>(p)) {
      work.push_back(static_cast<char>(c));
    } else if (st_.insertMode) {
      work.insert(at, 1, static_cast<char>(c));
      // Inserting into a full field pushes the last character out: x at the start of "abcde" in
      // five cells gives "xabcd".
      if (work.size() > static_cast<size_t>(maxLength_)) work.resize(maxLength_);
    } else {
      work[at] = static_cast<char>(c);
    }
    Redraw();
    PlaceCursor();
    return true;
  }

  // Handles a key whose character byte is below 0x20; true when it ends
  // editing.
  bool Control(KeyCode k, EdgeExits neighbours, KeyList exitKeys) {
    const int n = static_cast<int>(work.size());
    switch (k) {
      case keys::Backspace:
        if (p == 0) {
          kb_.Beep();
        } else {
          work.erase(static_cast<size_t>(p - 1), 1);
          Redraw();
          --p;
        }
        return false;
      case keys::Del:
        if (p < n) {
          work.erase(static_cast<size_t>(p), 1);
          Redraw();
        }
        return false;
      case keys::Home:
        p = 0;
        return false;
      case keys::End:
        p = n;
        return false;
      case keys::Left:
        if (p > 0) {
          --p;
          return false;
        }
        // With no neighbour the key is swallowed without a beep.
        return neighbours.left != 0;
      case keys::Right:
        if (p < n) {
          ++p;
          return false;
        }
        return neighbours.right != 0;
      case keys::Up:
        return neighbours.up != 0;
      case keys::Down:
        return neighbours.down != 0;
      case keys::Ins:
        st_.insertMode = !st_.insertMode;
        ShowMode();
        return false;
      case keys::CtrlLeft:
        WordLeft();
        return false;
      case keys::CtrlRight:
        WordRight();
        return false;
      case keys::CtrlEnd:
        work.resize(static_cast<size_t>(p));
        // The text left of the cursor is unchanged, so only the cells from the cursor on need the
        // fill mark.
        FillRect(kb_.screen(), row_, column_ + p, 1, maxLength_ - p, KeepAttribute, kFillMark);
        return false;
      case keys::CtrlHome:
        work.erase(0, static_cast<size_t>(p));
        Redraw();
        p = 0;
        return false;
      default:
        // Only keys not handled above get this far, so an editing key listed in exitKeys still
        // edits.
        return FindKey(exitKeys, k) != 0;
    }
  }

 private:
  // Character q (1-based) is a separator; the place behind the text counts
  // as one, so that Ctrl-Left from the end goes to the start of the last word.
  bool Sep(int q) const { return q > static_cast<int>(work.size()) || IsSeparator(work[q - 1]); }

  // Skips the rest of the word, then the separators: in "ab cd" from p = 0, q goes 1, 3, 4 and p
  // becomes 3. Both loops stop at the last character, so from inside the last word the cursor
  // lands on that character, not behind it.
  void WordRight() {
    int n = static_cast<int>(work.size()), q = p + 1;
    while (q < n && !Sep(q)) ++q;
    while (q < n && Sep(q)) ++q;
    p = std::min(q - 1, n);
  }

  // Goes back to a separator, over the run of them, then to the start of the word before. In "ab
  // cd" from the end, q goes 6, 5, 3 and is raised to 4, so p becomes 3. If q reaches 1 early, the
  // cursor goes to the start.
  void WordLeft() {
    int q = p + 1;
    while (q > 1 && !Sep(q)) --q;
    while (q > 1 && Sep(q)) --q;
    if (q > 1) {
      while (q > 0 && !Sep(q)) --q;
      ++q;
    }
    p = q - 1;
  }

  Keyboard& kb_;
  EditorState& st_;
  int row_, column_, maxLength_;
};

}  // namespace

CharSet TextCharSet() { return Range(CharSet(), 0x20, 0xFE); }

CharSet FileNameCharSet() {
  CharSet s;
  s.set(0x21);
  s = Range(s, 0x23, 0x29);
  s = Range(s, 0x2D, 0x2E);
  // Runs one past the digits to take in the colon that follows a drive letter.
  s = Range(s, 0x30, 0x3A);
  s = Range(s, 0x40, 0x5A);
  s.set(0x5C);
  s = Range(s, 0x5F, 0x7B);
  s = Range(s, 0x7D, 0x7E);
  return Range(s, 0x80, 0xFE);
}

void InitLineEditor(EditorState& st, Keyboard& kb, const VideoState& video) {
  st.normalCursorShape = video.AdapterKind == 0 ? 0x0B0C : kb.GetCursorShape();
}

void RestoreCursorShape(const EditorState& st, Keyboard& kb) { kb.SetCursorShape(st.normalCursorShape); }

void EditLine(Keyboard& kb, EditorState& st, int row, int column, std::string* text, int maxLength,
              bool upperCase, const CharSet& allowedChars, EdgeExits neighbours, KeyList exitKeys,
              KeyCode* key, bool* changed, uint8_t normalAttr, uint8_t editAttr) {
  maxLength = std::clamp(maxLength, 1, kMaxField);
  *changed = false;
  FieldEdit edit(kb, st, row, column, maxLength);
  // A text too long for the field is cut here and so counts as changed even if nothing is typed.
  edit.work = text->substr(0, static_cast<size_t>(maxLength));
  FillAttr(kb.screen(), row, column, 1, maxLength, editAttr);
  edit.Redraw();
  edit.p = static_cast<int>(edit.work.size());
  edit.PlaceCursor();
  edit.ShowMode();

  for (bool done = false; !done;) {
    KeyCode k = kb.ReadKey();
    *key = k;
    uint8_t c = KeyChar(k);
    if (c < 0x20) {
      done = edit.Control(k, neighbours, exitKeys);
      edit.PlaceCursor();
    } else if (!allowedChars.test(c)) {
      kb.Beep();
    } else {
      // Only a character that reached the last place ends a field that
      // exits when full: one refused at its end is just a beep.
      if (edit.Type(c, upperCase) && st.exitWhenFull && edit.p == maxLength) {
        *key = KeyFieldFull;
        done = true;
      }
    }
  }

  // An unchanged text is kept byte for byte, trailing spaces included.
  if (edit.work != *text) {
    *changed = true;
    // Trimmed only after the comparison: two spaces typed behind "ab" report a change although
    // "ab" is stored again.
    TrimRight(&edit.work, ' ');
    *text = edit.work;
  }
  WriteTextAttr(kb.screen(), row, column, normalAttr, PadRight(SubString(*text, 1, maxLength), maxLength));
  kb.SetCursorShape(st.normalCursorShape);
}

void CarryOverWord(std::string* line, std::string* nextLine, int span) {
  int length = static_cast<int>(line->size());
  span = std::max(span, 0);
  // The lowest position the search may look at. For 11 characters and a span of 3 it is 8, so
  // without a separator i stops at 7 and four characters move. With a span of 11 or more it is 1
  // and the whole line can move.
  int bound = span < length ? length - span : 1;
  int i = length;
  while (i >= bound && !IsSeparator((*line)[i - 1])) --i;
  // Copies the tail before the line is cut below; the other order would lose it.
  nextLine->insert(0, *line, static_cast<size_t>(i));
  if (nextLine->size() > 255) nextLine->resize(255);
  line->resize(static_cast<size_t>(i));
}

}  // namespace varnelle
