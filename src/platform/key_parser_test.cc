/*
 * Feeds terminal byte strings to a KeyParser and compares the BIOS key codes that come out, in
 * order. Parse is the common path: it feeds the pieces, signals the timeout if asked, then drains
 * the key queue. The two table tests take a fresh parser for each row, while the later tests carry
 * one parser through their checks, because a pending Esc, an open paste and added sequences live
 * in the parser between calls.
 */
#include "platform/key_parser.h"

#include <gtest/gtest.h>

#include <vector>

namespace varnelle {
namespace {

using namespace std::string_view_literals;

// Feeds the bytes one piece at a time (split at '|' so that sequences cut
// between reads are covered), optionally signals the Esc timeout at the
// end, and returns the keys that came out.
std::vector<KeyCode> Parse(KeyParser& parser, std::string_view pieces, bool timeout) {
  size_t pos = 0;
  // For "\xc3|\xa9" the bar is at 1, so one byte is fed and pos becomes 2; the second piece runs
  // to the end at 3 and pos becomes 4, which ends the loop. A '|' is always a cut, so no input can
  // hold one as text.
  while (pos <= pieces.size()) {
    size_t bar = pieces.find('|', pos);
    if (bar == std::string_view::npos) bar = pieces.size();
    parser.Feed(pieces.substr(pos, bar - pos));
    pos = bar + 1;
  }
  // The timeout has to come after the last piece and before the queue is drained, since it may
  // itself add the Esc key.
  if (timeout) parser.Timeout();
  std::vector<KeyCode> out;
  while (parser.HasKey()) out.push_back(parser.Take());
  return out;
}

struct Case {
  const char* what;
  // A view made from a plain literal stops at the first NUL, so a row with a NUL byte needs the sv
  // suffix to keep what follows it.
  std::string_view bytes;
  std::vector<KeyCode> keys;
  bool timeout = false;
};

// Modified keys follow from the parameter minus 1: in "\x1b[21;5~" the 5 leaves 4, the Ctrl bit,
// and 21 is F10, so the scan code is 0x5E + 9 = 0x67 and the key 0x6700.
TEST(KeyParserTest, KeysOfTheTable) {
  // Some literals are split after a hex escape because the escape takes in every hex digit that
  // follows: "\x1b" "A" is two bytes, while an unsplit A would become part of the number.
  const Case cases[] = {
      {"Enter", "\r", {keys::Enter}},
      {"Ctrl-J", "\n", {keys::CtrlEnter}},
      {"kitty Ctrl-Enter", "\x1b[13;5u", {keys::CtrlEnter}},
      {"modifyOtherKeys Ctrl-Enter", "\x1b[27;5;13~", {keys::CtrlEnter}},
      {"kitty plain Enter", "\x1b[13u", {keys::Enter}},
      {"Tab", "\t", {keys::Tab}},
      {"Shift-Tab", "\x1b[Z", {keys::ShiftTab}},
      {"DEL", "\x7f", {keys::Backspace}},
      {"BS", "\x08", {keys::Backspace}},
      {"Space", " ", {keys::Space}},
      {"letters and digits", "aA1", {0x1E61, 0x1E41, 0x0231}},
      {"Esc alone", "\x1b", {keys::Esc}, true},
      {"Esc twice", "\x1b\x1b", {keys::Esc, keys::Esc}, true},
      {"F1-F4 SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {keys::F1, keys::F2, keys::F3, keys::F4}},
      {"F1-F5 CSI ~", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~", {keys::F1, keys::F2, keys::F3, keys::F4, keys::F5}},
      {"F6-F10 CSI ~", "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~", {keys::F6, keys::F7, keys::F8, keys::F9, keys::F10}},
      {"Linux console F1, F5", "\x1b[[A\x1b[[E", {keys::F1, keys::F5}},
      {"Shift-F1, Ctrl-F10", "\x1b[1;2P\x1b[21;5~", {0x5400, 0x6700}},
      {"arrows CSI", "\x1b[A\x1b[B\x1b[C\x1b[D", {keys::Up, keys::Down, keys::Right, keys::Left}},
      {"arrows SS3", "\x1bOA\x1bOB\x1bOC\x1bOD", {keys::Up, keys::Down, keys::Right, keys::Left}},
      {"Home forms", "\x1b[H\x1b[1~\x1b[7~\x1bOH", {keys::Home, keys::Home, keys::Home, keys::Home}},
      {"End forms", "\x1b[F\x1b[4~\x1b[8~\x1bOF", {keys::End, keys::End, keys::End, keys::End}},
      {"PgUp PgDn Ins Del", "\x1b[5~\x1b[6~\x1b[2~\x1b[3~", {keys::PgUp, keys::PgDn, keys::Ins, keys::Del}},
      {"Ctrl cursor keys", "\x1b[1;5D\x1b[1;5C\x1b[1;5H\x1b[1;5F", {keys::CtrlLeft, keys::CtrlRight, keys::CtrlHome, keys::CtrlEnd}},
      {"Shift-arrow is the arrow", "\x1b[1;2A", {keys::Up}},
      {"Ctrl letters", "\x01\x03\x1a", {0x1E01, 0x2E03, 0x2C1A}},
      {"kitty Ctrl-a", "\x1b[97;5u", {0x1E01}},
      {"Alt-x", "\x1bx", {0x2D00}},
      {"Alt-A", "\x1b" "A", {0x1E00}},
      {"Esc with a digit or sign is no key", "\x1b" "1\x1b@\x1b`\x1b~b", {0x3062}},
      {"F11 F12 and their Shift Ctrl Alt forms", "\x1b[23~\x1b[24~\x1b[23;2~\x1b[24;2~\x1b[23;5~\x1b[24;5~\x1b[23;3~\x1b[24;3~",
       {0x8500, 0x8600, 0x8700, 0x8800, 0x8900, 0x8A00, 0x8B00, 0x8C00}},
      {"Alt-F1, Alt-F10", "\x1b[1;3P\x1b[21;3~", {0x6800, 0x7100}},
      {"SS3 with an old-style modifier", "\x1bO2P\x1bO1;5A", {keys::F1, keys::Up}},
      {"keypad Enter", "\x1bOM", {keys::Enter}},
      {"NUL is no key", "\0b"sv, {0x3062}},
      // kitty's CSI code;mods u and modifyOtherKeys' CSI 27;mods;code ~.
      {"Tab and Shift-Tab", "\x1b[9u\x1b[9;2u\x1b[27;2;9~", {keys::Tab, keys::ShiftTab, keys::ShiftTab}},
      {"Esc, Backspace", "\x1b[27u\x1b[127u\x1b[8;5u", {keys::Esc, keys::Backspace, keys::Backspace}},
      {"plain and shifted letters", "\x1b[97u\x1b[97;2u", {0x1E61, 0x1E41}},
      {"Ctrl with an upper-case letter", "\x1b[65;5u", {0x1E01}},
      {"sub-parameters are ignored", "\x1b[97:65;5u", {0x1E01}},
      {"Shift and Ctrl leave other characters alone", "\x1b[49;5u\x1b[123;2u\x1b[49;2u", {0x0231, 0x1A7B, 0x0231}},
      {"a character outside ASCII", "\x1b[233u", {0x0082}},
      {"control codes and 0 are no keys", "\x1b[1u\x1b[0u\x1b[27;5;1~b", {0x3062}},
  };
  for (const Case& c : cases) {
    KeyParser parser;
    EXPECT_EQ(Parse(parser, c.bytes, c.timeout), c.keys) << c.what;
    // A row must leave the parser at rest, so a row that ends in a lone Esc has to set timeout.
    EXPECT_FALSE(parser.Waiting()) << c.what;
  }
}

// Bytes that make no key must vanish without taking the next one along, which is why many rows end
// in a plain b, 0x3062. In the malformed row 0xFF is dropped, '(' breaks off the character begun
// by 0xC3 and still counts as 0x0A28, and 0xC0 and 0xAF start nothing. The huge parameter is 2 to
// the 64th plus 2: the parser stops adding digits at 184467, which names no key, where a wrapped
// value could have read as 2, Ins.
TEST(KeyParserTest, TextSequencesAndPaste) {
  const Case cases[] = {
      {"UTF-8 e acute", "\xc3\xa9", {0x0082}},
      {"UTF-8 split between reads", "\xc3|\xa9", {0x0082}},
      {"box drawing, no-break space", "\xe2\x95\x94\xc2\xa0", {0x00C9, 0x00FF}},
      {"not in code page 437", "\xe2\x82\xac" "b", {0x3062}},
      {"PC glyph of a control byte", "\xe2\x98\xba" "b", {0x3062}},
      {"malformed UTF-8", "\xff\xc3(\xc0\xaf" "b", {0x0A28, 0x3062}},
      {"unknown CSI swallowed", "\x1b[?1;2c" "b", {0x3062}},
      {"cursor report swallowed", "\x1b[12;40R" "b", {0x3062}},
      {"OSC with ST swallowed", "\x1b]11;rgb:0000/0000/0000\x1b\\" "b", {0x3062}},
      {"OSC with BEL swallowed", "\x1b]0;titre\x07" "b", {0x3062}},
      {"unknown SS3 swallowed", "\x1bOx" "b", {0x3062}},
      {"sequence split between reads", "\x1b[1;|5D", {keys::CtrlLeft}},
      {"overlong sequence swallowed whole",
       "\x1b[1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1D" "b",
       {0x3062}},
      {"unfinished sequence dropped at the timeout", "\x1b[1;5", {}, true},
      {"control byte breaks a sequence off", "\x1b[1\r", {keys::Enter}},
      {"paste: text, Enter once per line end, keys dropped",
       "\x1b[200~a\r\nb\n\x1b[A\x1b\t\x03\x1b[201~c",
       {0x1E61, keys::Enter, 0x3062, keys::Enter, keys::Tab, 0x2E63}},
      {"paste split between reads", "\x1b[20|0~\xc3|\xa9\x1b[2|01~\r", {0x0082, keys::Enter}},
      {"paste: DEL dropped, Esc pairs and reported keys give nothing",
       "\x1b[200~a\x7f\x1b\x1b\r\x1b[97;5u\x1b[27;5;13~\x1b[201~b", {0x1E61, keys::Enter, 0x3062}},
      {"4-byte UTF-8 outside code page 437", "\xf0\x9f\x98\x80" "b", {0x3062}},
      {"overlong, surrogate and past U+10FFFF forms are no characters",
       "\xe0\x83\xa9\xf0\x80\x83\xa9\xed\xa0\x80\xf4\x90\x80\x80" "b", {0x3062}},
      {"Esc then a UTF-8 character", "\x1b\xc3\xa9", {keys::Esc, 0x0082}},
      {"Esc then DEL", "\x1b\x7f", {keys::Esc, keys::Backspace}},
      {"charset designations swallowed", "\x1b(B\x1b #8b", {0x3062}},
      {"control byte breaks a designation off", "\x1b(\r\x1b(\x7f", {keys::Enter, keys::Backspace}},
      {"CAN and SUB cancel a string", "\x1b]0;x\x18" "b\x1bPq\x1a" "b", {0x3062, 0x3062}},
      {"Esc ends a string and starts a key", "\x1b]0;t\x1b[A", {keys::Up}},
      {"control byte breaks SS3 off", "\x1bO\r\x1bO\x7f\x1bO b", {keys::Enter, keys::Backspace, 0x3062}},
      {"DEL and UTF-8 break CSI off", "\x1b[1\x7f\x1b[\xc3\xa9", {keys::Backspace, 0x0082}},
      {"unknown Linux console keys swallowed", "\x1b[[Fb\x1b[[1b", {0x3062, 0x3062}},
      {"unknown CSI finals and numbers swallowed", "\x1b[0n\x1b[1[\x1b[99~\x1b[1 q\x1b[27;5~b", {0x3062}},
      {"huge parameter is no key", "\x1b[18446744073709551618~b", {0x3062}},
  };
  for (const Case& c : cases) {
    KeyParser parser;
    EXPECT_EQ(Parse(parser, c.bytes, c.timeout), c.keys) << c.what;
  }
}

TEST(KeyParserTest, LoneEscWaitsForTheTimeout) {
  KeyParser parser;
  // The rest of a sequence may still come: nothing yet.
  EXPECT_TRUE(Parse(parser, "\x1b", false).empty());
  // The caller relies on this to know that it must start the wait for the timeout.
  EXPECT_TRUE(parser.Waiting());
  // The pending Esc survives from the previous call, so these two bytes complete Esc [ A.
  EXPECT_EQ(Parse(parser, "[A", false), std::vector<KeyCode>{keys::Up});

  // Once the timeout has made it the Esc key, what follows is typed text.
  EXPECT_EQ(Parse(parser, "\x1b", true), std::vector<KeyCode>{keys::Esc});
  // The extra parentheses keep the comma between the keys from splitting the macro's arguments.
  EXPECT_EQ(Parse(parser, "[A", false), (std::vector<KeyCode>{0x1A5B, 0x1E41}));
}

// Keys inside a paste are dropped, so a paste whose end marker never came would swallow them for
// good. The timeout after a lone Esc clears the paste state and gives the Esc key.
TEST(KeyParserTest, EscEndsAPasteThatNeverEnded) {
  KeyParser parser;
  EXPECT_EQ(Parse(parser, "\x1b[200~a", false), std::vector<KeyCode>{0x1E61});
  EXPECT_EQ(Parse(parser, "\x1b", true), std::vector<KeyCode>{keys::Esc});
  // Up comes out only because the paste is over; inside it the same bytes give nothing.
  EXPECT_EQ(Parse(parser, "\x1b[A", false), std::vector<KeyCode>{keys::Up});
}

// Added sequences are compared with the whole sequence, Esc included, when a byte that could end
// it arrives, before the built-in meaning is tried. The first two have no built-in key; the last
// two would otherwise give Up and F1.
TEST(KeyParserTest, TerminalSequencesComeFirst) {
  KeyParser parser;
  parser.AddSequence("\x1bOd", keys::CtrlLeft);  // rxvt's Ctrl-Left
  parser.AddSequence("\x1b[7^", keys::CtrlHome);
  parser.AddSequence("\x1b[A", keys::Down);  // overrides the built-in form
  // The second '[' moves the parser to its Linux console state, which looks up added sequences by
  // itself, so this form needs its own check.
  parser.AddSequence("\x1b[[A", keys::F10);
  EXPECT_EQ(Parse(parser, "\x1bOd\x1b[7^\x1b[A\x1b[[A", false),
            (std::vector<KeyCode>{keys::CtrlLeft, keys::CtrlHome, keys::Down, keys::F10}));
}

}  // namespace
}  // namespace varnelle
