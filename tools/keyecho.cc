// keyecho: shows the BIOS key code of every key pressed, over a frame of
// box-drawing characters and colour samples, to check a terminal end to
// end. Esc twice or q quits; "-m" renders as on a monochrome adapter.
#include <cstdio>
#include <memory>
#include <string_view>

#include "platform/console.h"
#include "platform/screen.h"
#include "platform/terminal_console.h"
#include "text/cp437.h"

namespace varnelle {
namespace {

void Put(Screen& s, int row, int col, std::string_view cp437, uint8_t attr) {
  for (char ch : cp437) {
    if (col > kScreenColumns) break;
    s.Char(row, col) = static_cast<uint8_t>(ch);
    s.Attr(row, col) = attr;
    ++col;
  }
}

std::string Hex(KeyCode k) {
  char buf[5];
  std::snprintf(buf, sizeof buf, "%04X", k);
  return buf;
}

void DrawBackground(Screen& s) {
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenColumns; ++c) {
      bool edgeRow = r == 1 || r == kScreenRows;
      bool edgeCol = c == 1 || c == kScreenColumns;
      uint8_t ch = edgeRow ? 0xCD : edgeCol ? 0xBA : ' ';
      if (edgeRow && edgeCol) ch = r == 1 ? (c == 1 ? 0xC9 : 0xBB) : (c == 1 ? 0xC8 : 0xBC);
      s.Char(r, c) = ch;
      s.Attr(r, c) = 0x1F;
    }
  }
  Put(s, 1, 31, " Varnelle keyecho "_cp437, 0x1E);
  Put(s, 3, 4, "Dernière touche :"_cp437, 0x1F);
  Put(s, 5, 4, "Précédentes :"_cp437, 0x1F);
  Put(s, 8, 4, "Fonds :"_cp437, 0x1F);
  for (int i = 0; i < 8; ++i) Put(s, 8, 16 + i * 4, "   ", static_cast<uint8_t>(i << 4));
  Put(s, 9, 4, "Textes :"_cp437, 0x1F);
  for (int i = 0; i < 16; ++i) {
    char ch = static_cast<char>('0' + (i < 10 ? i : i + 7));
    Put(s, 9, 16 + i * 2, std::string_view(&ch, 1), static_cast<uint8_t>(0x00 | i));
  }
  Put(s, 10, 16, "clignotant"_cp437, 0x8E);
  Put(s, 10, 28, "inverse"_cp437, 0x70);
  Put(s, 10, 36, "souligné"_cp437, 0x01);
  Put(s, 12, 4, "Glyphes :"_cp437, 0x1F);
  for (int i = 1; i < 0x20; ++i) s.Char(12, 15 + i) = static_cast<uint8_t>(i);
  for (int i = 0; i < 48; ++i) s.Char(13, 16 + i) = static_cast<uint8_t>(0xB0 + i);
  Put(s, 23, 4, "Echap deux fois ou q : quitter"_cp437, 0x17);
  s.cursorShape = kCursorHidden;
}

// Echoes keys until the user quits; returns the screen to leave behind.
Screen Run(Console& console, bool monochrome) {
  console.SetMonochrome(monochrome || !console.HasColours());
  Screen s;
  DrawBackground(s);
  KeyCode history[12] = {};
  int count = 0;
  KeyCode last = 0;
  for (;;) {
    KeyCode k = console.ReadKey(s);
    bool quit = KeyChar(k) == 'q' || (k == 0x011B && last == 0x011B);
    last = k;
    if (quit) break;
    Put(s, 3, 22, Hex(k), 0x1E);
    for (int i = 11; i > 0; --i) history[i] = history[i - 1];
    history[0] = k;
    if (count < 12) ++count;
    for (int i = 0; i < count; ++i) Put(s, 5, 18 + i * 5, Hex(history[i]), 0x1B);
  }
  // What stays on the normal screen after the program: one line above the
  // cursor.
  s = Screen{};
  Put(s, 1, 1, "Fin de keyecho."_cp437, 0x0A);
  s.cursorRow = 2;
  s.cursorCol = 1;
  return s;
}

}  // namespace
}  // namespace varnelle

int main(int argc, char** argv) {
  bool monochrome = argc > 1 && std::string_view(argv[1]) == "-m";
  auto console = std::make_unique<varnelle::TerminalConsole>();
  console->Exit(varnelle::Run(*console, monochrome), 0);
}
