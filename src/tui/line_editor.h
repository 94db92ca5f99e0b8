// The one routine through which every text is typed: edits a single-line
// field in place on the screen and hands back the key that ended editing.
#ifndef VARNELLE_TUI_LINE_EDITOR_H_
#define VARNELLE_TUI_LINE_EDITOR_H_

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/key_codes.h"
#include "platform/screen.h"
#include "tui/edge_exits.h"
#include "tui/keyboard.h"

namespace varnelle {

// Which characters (0x20 and above) may be typed into a field.
using CharSet = std::bitset<256>;

// Every code from 0x20 to 0xFE.
CharSet TextCharSet();
// What a DOS file or path name may hold: no space, no " * + , / ; < = > ? [ ] ^ |,
// no 0x7F and no 0xFF.
CharSet FileNameCharSet();

// The characters that end a word for the word-wise keys and CarryOverWord.
inline constexpr std::string_view WordSeparators = " !),.:;?]";

// Handed back instead of a key when a field with exitWhenFull fills up.
inline constexpr KeyCode KeyFieldFull = 0xFFFF;

// Kept for the whole run: the insert/overwrite setting carries from one
// field to the next.
struct EditorState {
  bool insertMode = false;
  // Set by a caller around one call: typing the last character of the field
  // ends editing with KeyFieldFull.
  bool exitWhenFull = false;
  // The cursor in overwrite mode and outside the editor.
  uint16_t normalCursorShape = kCursorUnderline;
};

// Start-up: the normal cursor is 0x0B0C on a monochrome display, else the
// shape the cursor has now.
void InitLineEditor(EditorState& st, Keyboard& kb, const VideoState& video);
// Program end: the cursor gets its normal shape back.
void RestoreCursorShape(const EditorState& st, Keyboard& kb);

// Edits *text in a field of maxLength cells (1 to 80) at (row, column).
// Ends on a control key of exitKeys, an arrow key whose neighbour is
// non-zero at the field's edge, or KeyFieldFull; *key tells which. *changed
// is true when the stored text differs from the one given (it is then
// stored without trailing spaces).
void EditLine(Keyboard& kb, EditorState& st, int row, int column, std::string* text, int maxLength,
              bool upperCase, const CharSet& allowedChars, EdgeExits neighbours, KeyList exitKeys,
              KeyCode* key, bool* changed, uint8_t normalAttr, uint8_t editAttr);

// Moves the word that overflowed a full line to the front of the next one:
// everything after the last separator among the last span + 1 characters
// (those span + 1 characters when there is none; the whole line when span
// reaches its length and it has no separator).
void CarryOverWord(std::string* line, std::string* nextLine, int span);

}  // namespace varnelle

#endif  // VARNELLE_TUI_LINE_EDITOR_H_
