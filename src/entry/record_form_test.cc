/*
 * Plays scripted keys into the entry form and checks the record, the changed flag and the screen.
 * A test builds a rig with a start record, queues its keys and then runs the form, which must use
 * up exactly those keys. The console keeps a picture of the screen for each key it hands out, so
 * frame k shows what the user saw before key k, counted from 0. Most of the expected numbers come
 * from counting keys that way. Expected places are read from the same layout table the form uses.
 */
#include "entry/record_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/record_display.h"
#include "entry/record_layout.h"
#include "support/entry_rig.h"
#include "text/cp437.h"
#include "tui/library_entries.h"
#include "tui/palette.h"

namespace varnelle {
namespace {

// The cast keeps a byte above 127 from turning negative where char is signed.
KeyCode Char(char c) { return KeyForCharacter(static_cast<uint8_t>(c)); }

// The record screen with a record on it, as the form is called.
struct FormRig : EntryRig {
  // The form draws only its prompts and command bar itself, so the empty screen and then the
  // record over it must be there before Run.
  explicit FormRig(CatalogRecord start = {}) : record(std::move(start)) {
    screenLibrary.ShowScreen(screen, 1, 1, kRecordScreen);
    ShowRecord(tui, record);
  }
  // The keys have to be queued before this call. A form that ends too early leaves keys over, and
  // the check here catches that in each test that uses the rig.
  void Run() {
    RunRecordForm(ctx, record, &modified);
    EXPECT_EQ(0u, console.KeysLeft());
  }
  CatalogRecord record;
  bool modified = false;
};

// Gives a record that can pass the F4 check, which refuses an empty title.
CatalogRecord Titled(std::string title = "T") {
  CatalogRecord r;
  r.title = std::move(title);
  return r;
}

// Where the cursor waits in field f of a blank record (the command bar on
// its second item).
std::pair<int, int> Place(int f) {
  if (f == kCommandBarField) return {23, 34};
  return {LayoutOf(f).row, LayoutOf(f).column};
}

struct Move {
  int from;
  KeyCode key;
  int to;
};
// GoogleTest finds this by name and prints the case with it when a test fails, in place of raw
// bytes.
void PrintTo(const Move& m, std::ostream* os) { *os << m.from << " -> " << m.to; }

// Built from the layout table itself, so a neighbour added there gets its own case. A neighbour of
// 0 means none and is left out.
std::vector<Move> EveryNeighbourMove() {
  std::vector<Move> moves;
  for (int f = 1; f <= kLayoutFieldCount; ++f) {
    const EdgeExits n = LayoutOf(f).neighbours;
    if (n.up) moves.push_back({f, keys::Up, n.up});
    if (n.right) moves.push_back({f, keys::Right, n.right});
    if (n.down) moves.push_back({f, keys::Down, n.down});
    if (n.left) moves.push_back({f, keys::Left, n.left});
  }
  return moves;
}

class NeighbourMoves : public ::testing::TestWithParam<Move> {};

TEST_P(NeighbourMoves, TheArrowGoesToTheTablesNeighbour) {
  const Move& m = GetParam();
  FormRig rig;
  // Field 1 needs no Tab and field 5 needs four. From field 5 those are keys 0 to 3, so the arrow
  // is key 4 and Esc is key 5: frame from - 1 shows the field left, and frame from the one
  // reached.
  rig.Tabs(m.from - 1);
  rig.console.Type({m.key, keys::Esc});
  rig.Run();
  EXPECT_EQ(Place(m.from), rig.CursorAt(m.from - 1));
  EXPECT_EQ(Place(m.to), rig.CursorAt(m.from));
  EXPECT_FALSE(rig.modified);
}

INSTANTIATE_TEST_SUITE_P(Table, NeighbourMoves, ::testing::ValuesIn(EveryNeighbourMove()));

TEST(RecordForm, ArrowsWithoutANeighbourAndOtherKeysStay) {
  FormRig rig;
  // Field 1: Left and Right have no neighbour; F10 does nothing.
  rig.console.Type({keys::Left, keys::Right, keys::F10});
  // Field 5 by Tab: Left, Right and a letter leave the category as it is.
  rig.Tabs(4);
  rig.console.Type({keys::Left, Char('x'), keys::Esc});
  rig.Run();
  for (size_t k = 0; k < 3; ++k) EXPECT_EQ(Place(1), rig.CursorAt(k)) << k;
  // Keys 0 to 2 went to field 1 and 3 to 6 were the Tabs, which makes frames 7 to 9 the waits in
  // the category.
  for (size_t k = 7; k < 10; ++k) EXPECT_EQ(Place(5), rig.CursorAt(k)) << k;
}

TEST(RecordForm, TabAndShiftTabWrapRoundTheEighteenFields) {
  FormRig rig;
  // The field goes 1, 18, 1, 18, 17: both wraps are crossed, and the last Shift-Tab shows that an
  // ordinary step back goes down by one.
  rig.console.Type({keys::ShiftTab, keys::Tab, keys::ShiftTab, keys::ShiftTab, keys::Esc});
  rig.Run();
  EXPECT_EQ(Place(18), rig.CursorAt(1));
  EXPECT_EQ(Place(1), rig.CursorAt(2));
  EXPECT_EQ(Place(18), rig.CursorAt(3));
  EXPECT_EQ(Place(17), rig.CursorAt(4));
}

TEST(RecordForm, PromptsAndMarkersOfEachKindOfField) {
  FormRig rig;
  const auto& mc = rig.palette.MainColours;
  // Put together as the form does it: the background of the edit colour with the foreground of the
  // marker.
  const uint8_t marker = static_cast<uint8_t>((mc[ColourFieldEdit] & 0xF0) | (mc[ColourFieldMarker] & 0x0F));
  // With nothing but Tabs, frame k shows field k + 1, so frame 4 is field 5 and frame 17 the
  // command bar.
  rig.Tabs(6);   // to field 7
  rig.Tabs(3);   // to field 10
  rig.Tabs(8);   // to field 18
  rig.console.Type(keys::Esc);
  rig.Run();
  const Screen& title = rig.console.frames.at(0);
  // The form's own prompt takes 20 cells from column 2, so the field's prompt starts in column 22.
  // Together they fill 73 cells, up to column 74, and the rest of the row must be blank.
  EXPECT_EQ(" F1 pour l'Aide.    Utilisez Tab et Enter pour naviguer entre les champs.", RowText(title, 25, 2, 73));
  EXPECT_EQ(std::string(6, ' '), RowText(title, 25, 75, 6));
  EXPECT_EQ(mc[ColourPromptMarked], title.Attr(25, 3));
  EXPECT_EQ(marker, title.Attr(3, 16));
  EXPECT_EQ(marker, title.Attr(3, 77));
  EXPECT_EQ(mc[ColourFieldMarker], title.Attr(5, 16));  // other fields' markers stay hidden
  const Screen& category = rig.console.frames.at(4);
  EXPECT_EQ("Tapez Espace ou F2 pour le menu Catégories.", RowText(category, 25, 22, 43));
  EXPECT_EQ("Tapez F2 ou Espace pour le menu.", RowText(category, 9, 17, 32));
  EXPECT_EQ(mc[ColourFieldEdit], category.Attr(9, 17));
  EXPECT_EQ(marker, category.Attr(9, 16));
  EXPECT_EQ(marker, category.Attr(9, 77));
  const Screen& dos = rig.console.frames.at(6);
  EXPECT_EQ("La touche → passe au champ \"Cartes\".", RowText(dos, 25, 22, 36));
  EXPECT_EQ(marker, dos.Attr(12, 16));
  // The requirement field has 32 columns from 17, so its right marker stands in 17 + 32 = 49, not
  // in 77 as for the wide fields.
  EXPECT_EQ(marker, dos.Attr(12, 49));
  EXPECT_EQ(mc[ColourFieldMarker], dos.Attr(9, 16));  // the category's put back
  EXPECT_EQ(std::string(60, ' '), RowText(dos, 9, 17, 60));  // its hint gone
  const Screen& mono = rig.console.frames.at(9);
  EXPECT_EQ("Tapez Espace pour basculer cette valeur.", RowText(mono, 25, 22, 40));
  // The box is in column 56, and the lit strip runs from two columns before it for ten cells.
  for (int c = 54; c < 64; ++c) EXPECT_EQ(mc[ColourFieldEdit], mono.Attr(13, c)) << c;
  const Screen& cga = rig.console.frames.at(10);
  // One Tab later the strip of the box just left must be dark again.
  for (int c = 54; c < 64; ++c) EXPECT_EQ(mc[ColourToggleOff], cga.Attr(13, c)) << c;
  const Screen& bar = rig.console.frames.at(17);
  EXPECT_EQ("Tapez ←→ pour sélectionner, puis Enter pour confirmer.", RowText(bar, 25, 22, 54));
  EXPECT_EQ(mc[ColourMenuHighlight], bar.Attr(23, 31));
  EXPECT_EQ("Confirmer", RowText(bar, 23, 34, 9));
}

TEST(RecordForm, CardBoxesTurnWithSpaceAndShowTicked) {
  FormRig rig(Titled());
  rig.Tabs(9);
  // Backspace undoes the Space before it and the two Spaces after Right cancel out, so only the
  // first box ends ticked.
  rig.console.Type({keys::Space, keys::Tab, keys::Space, keys::Backspace, keys::Right, keys::Space,
                    keys::Space, keys::Down, keys::F4, Char('o')});
  rig.Run();
  EXPECT_TRUE(rig.modified);
  EXPECT_TRUE(rig.record.cardMono);
  EXPECT_FALSE(rig.record.cardCga);
  EXPECT_FALSE(rig.record.cardVga);
  EXPECT_FALSE(rig.record.cardEga);
  const auto& mc = rig.palette.MainColours;
  EXPECT_EQ(0x04, rig.screen.Char(13, 56));
  EXPECT_EQ(mc[ColourToggleOn], rig.screen.Attr(13, 56));
  // Only the box's own cell has the ticked colour; its neighbour in the strip stays dim.
  EXPECT_EQ(mc[ColourToggleOff], rig.screen.Attr(13, 57));
  EXPECT_EQ(' ', rig.screen.Char(14, 56));
}

// One Ctrl-Enter on a text field: what it holds, what it should hold afterwards, and whether that
// counts as a change.
struct DefaultCase {
  int field;
  std::string before;
  std::string after;
  bool modifies;
};
void PrintTo(const DefaultCase& c, std::ostream* os) { *os << "field " << c.field; }

class CtrlEnter : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(CtrlEnter, FillsTheUsualValueAndMovesOn) {
  const DefaultCase& c = GetParam();
  CatalogRecord start = Titled("Jeu");
  // Set before the rig is built, so the form takes it as the record's starting text and not as an
  // edit. For field 1 it replaces the title.
  RecordText(start, LayoutOf(c.field).element) = c.before;
  FormRig rig(start);
  rig.Tabs(c.field - 1);
  rig.console.Type({keys::CtrlEnter, keys::F4});
  // F4 asks for a confirmation only when something changed. An unchanged record ends the form at
  // once, and a queued O would then be left over.
  if (c.modifies) rig.console.Type(Char('o'));
  rig.Run();
  EXPECT_EQ(Place(c.field + 1), rig.CursorAt(c.field));
  EXPECT_EQ(c.modifies, rig.modified);
  EXPECT_EQ(c.after, RecordText(rig.record, LayoutOf(c.field).element));
  const LayoutField& f = LayoutOf(c.field);
  // The texts are CP437, one byte to a cell, so the padding is counted on the stored bytes, before
  // the turn into UTF-8.
  EXPECT_EQ(Cp437ToUtf8(c.after) + std::string(f.width - c.after.size(), ' '),
            RowText(rig.console.frames.at(c.field), f.row, f.column, f.width));
}

// The default is compared letter for letter, so "CALYPSOR" is replaced and counts as a change
// while "Calypsor" does not. Fields 1, 2 and 16 have no default: their text stays and the key just
// moves on. Field 1 must hold a title here, or the form would end.
INSTANTIATE_TEST_SUITE_P(
    Fields, CtrlEnter,
    ::testing::Values(DefaultCase{4, "", "Calypsor", true}, DefaultCase{4, "Autre", "Calypsor", true},
                      DefaultCase{4, "Calypsor", "Calypsor", false}, DefaultCase{4, "CALYPSOR", "Calypsor", true},
                      DefaultCase{7, "DOS 5", "DOS 2.1 ou plus", true}, DefaultCase{8, "", "256K", true},
                      DefaultCase{9, "", std::string("Disque dur conseillé"_cp437), true},
                      DefaultCase{1, "Jeu", "Jeu", false}, DefaultCase{2, "Qui", "Qui", false},
                      DefaultCase{16, "", "", false}));

TEST(RecordForm, CtrlEnterOnTheEmptyTitleOfAnUntouchedRecordLeaves) {
  FormRig rig;
  // The key is rewritten twice in one step, from Ctrl-Enter to Enter and then, on a blank title
  // with nothing changed, to Esc. A single key therefore ends the form.
  rig.console.Type(keys::CtrlEnter);
  rig.Run();
  EXPECT_FALSE(rig.modified);
}

TEST(RecordForm, CtrlEnterOnACardOrTheCommandBarDoesNothing) {
  FormRig rig;
  rig.Tabs(9);
  rig.console.Type(keys::CtrlEnter);
  rig.Tabs(8);
  rig.console.Type({keys::CtrlEnter, keys::Esc});
  rig.Run();
  // Nine Tabs make Ctrl-Enter key 9, and frame 10 still shows field 10. Eight more Tabs lead to
  // the bar, where the second one is key 18 and frame 19 shows no move.
  EXPECT_EQ(Place(10), rig.CursorAt(10));
  EXPECT_EQ(Place(18), rig.CursorAt(19));
  EXPECT_FALSE(rig.modified);
}

// Lengths are in bytes, so a UTF-8 piece counts with all its bytes. The piece must not be empty,
// or the loop would never end.
std::string Repeat(std::string_view piece, size_t length) {
  std::string out;
  while (out.size() < length) out += piece;
  out.resize(length);
  return out;
}

TEST(DescriptionLines, AFullLineCarriesItsLastWordToAnEmptyNextLine) {
  FormRig rig(Titled());
  // Thirteen Tabs lead from the title to field 14, the first description line.
  rig.Tabs(13);
  // 55 characters, then "trans" fills the 60th cell, then "ition" goes on.
  const std::string start = Repeat("abcd ", 55);
  // The 60th character, the "s" of "trans", triggers the carry, and the five letters after it land
  // on the second line without any key in between.
  rig.console.TypeText(start + "trans" + "ition");
  rig.console.Type({keys::F4, Char('o')});
  rig.Run();
  EXPECT_EQ(start, rig.record.description[0]);  // the separator stays
  EXPECT_EQ("transition", rig.record.description[1]);
  EXPECT_EQ(0, rig.console.bells());
  // Right after the carry the cursor waits on line 2, after the word moved.
  const size_t afterCarry = 13 + 60;
  // Keys 0 to 12 are the Tabs and 13 to 72 the 60 characters, so frame 73 is the first one after
  // the carry. The five moved letters put the cursor in column 17 + 5 = 22.
  EXPECT_EQ((std::pair{17, 22}), rig.CursorAt(afterCarry));
  EXPECT_EQ("trans", RowText(rig.console.frames.at(afterCarry), 17, 17, 5));
  // The 55th character is the separating space, so the row shows 54 characters of text and 6
  // blanks.
  EXPECT_EQ(Repeat("abcd ", 55).substr(0, 54) + std::string(6, ' '), RowText(rig.console.frames.at(afterCarry), 16, 17, 60));
}

TEST(DescriptionLines, AWordLongerThanTheSpanIsCutAtIt) {
  FormRig rig(Titled());
  rig.Tabs(15);  // line 3, line 4 empty
  rig.console.TypeText(std::string(60, 'x'));
  rig.console.Type({keys::F4, Char('o')});
  rig.Run();
  // With no space to break at, the line keeps 14 of its 60 characters and the other 46 move down.
  EXPECT_EQ(std::string(14, 'x'), rig.record.description[2]);
  EXPECT_EQ(std::string(46, 'x'), rig.record.description[3]);
}

TEST(DescriptionLines, NoCarryWhenTheNextLineHoldsTextNorOnLine4) {
  CatalogRecord start = Titled();
  start.description[1] = "suite";
  FormRig rig(start);
  rig.Tabs(13);
  rig.console.TypeText(std::string(61, 'a'));  // the 61st beeps
  rig.console.Type(keys::Tab);
  rig.Tabs(2);
  rig.console.TypeText(std::string(61, 'b'));  // line 4 never carries
  rig.console.Type({keys::F4, Char('o')});
  rig.Run();
  // One bell for the 61st character of each line: a full line that cannot carry refuses the key
  // and stays in its field.
  EXPECT_EQ(2, rig.console.bells());
  EXPECT_EQ(std::string(60, 'a'), rig.record.description[0]);
  EXPECT_EQ("suite", rig.record.description[1]);
  EXPECT_EQ(std::string(60, 'b'), rig.record.description[3]);
  // The editor is shared with the other fields, so the form must not leave this switch on.
  EXPECT_FALSE(rig.editor.exitWhenFull);
}

TEST(EscQuestion, NoKeepsEverythingTypedOnTheSameField) {
  FormRig rig;
  rig.console.TypeText("Abc");
  // Esc is key 5, so frame 6 shows the question and frame 7 the form after the N. The second Esc
  // has to ask again, because the No left the changes standing.
  rig.console.Type({keys::Tab, Char('x'), keys::Esc, Char('n')});
  rig.console.Type({keys::Esc, Char('o')});
  rig.Run();
  const Screen& asked = rig.console.frames.at(6);
  EXPECT_NE(std::string::npos, RowText(asked, 12).find("Voulez-vous vraiment abandonner cette fiche")) << RowText(asked, 12);
  EXPECT_NE(std::string::npos, RowText(asked, 13).find("sans l'enregistrer ?"));
  // After N: the form is back on field 2, with both texts.
  EXPECT_EQ(Place(2).first, rig.CursorAt(7).first);
  EXPECT_EQ("Abc", RowText(rig.console.frames.at(7), 3, 17, 3));
  EXPECT_EQ("x", RowText(rig.console.frames.at(7), 5, 17, 1));
  // After O: the record as it came in, on the screen too.
  EXPECT_FALSE(rig.modified);
  EXPECT_EQ(CatalogRecord{}, rig.record);
  EXPECT_EQ(std::string(60, ' '), RowText(rig.screen, 3, 17, 60));
  EXPECT_EQ(std::string(60, ' '), RowText(rig.screen, 5, 17, 60));
}

TEST(EscQuestion, AChangedRecordComingBackIsPutBackAsItCame) {
  CatalogRecord start = Titled("Ancien");
  start.cardEga = true;
  FormRig rig(start);
  // The title and later a card box are changed, so a text and a flag both have to come back. The
  // capital O shows that the answer is taken in either case.
  rig.console.Type({keys::Home, Char('N'), keys::Tab});
  rig.Tabs(10);
  rig.console.Type({keys::Space, keys::Esc, Char('O')});
  rig.Run();
  EXPECT_EQ(start, rig.record);
  EXPECT_FALSE(rig.modified);
  EXPECT_EQ("Ancien", RowText(rig.screen, 3, 17, 6));
  // The box's mark is checked on the screen as well, since the record alone would not show a
  // missing redraw.
  EXPECT_EQ(0x04, rig.screen.Char(13, 67));
}

// Requirement texts may be longer than their 32 columns (the file holds
// up to 60, and the screen shows them whole).
CatalogRecord WithALongRequirement() {
  CatalogRecord r = Titled("Jeu");
  r.dosVersion = "MS-DOS 3.3 ou plus, avec SHARE en mémoire vive"_cp437;  // 47 characters
  return r;
}

TEST(LongRequirements, PassingThroughKeepsTheWholeTextAndChangesNothing) {
  FormRig rig(WithALongRequirement());
  // Taken before the form runs, to compare the whole row with it at the end, the part beyond the
  // field included.
  const Screen shown = rig.screen;
  rig.Tabs(6);  // field 7
  rig.console.Type({keys::Tab, keys::Esc});
  rig.Run();
  EXPECT_FALSE(rig.modified);
  EXPECT_EQ(WithALongRequirement(), rig.record);
  // Left without a question: nothing was changed.
  for (const Screen& frame : rig.console.frames) {
    // Every frame is searched, because a cut taken for an edit would bring up the question at Esc.
    EXPECT_EQ(std::string::npos, RowText(frame, 12).find("abandonner"));
  }
  EXPECT_EQ(RowText(shown, 12), RowText(rig.screen, 12));
}

TEST(LongRequirements, AnEditCutsTheTextAndLeavesNoneOfItsRestOnTheScreen) {
  FormRig rig(WithALongRequirement());
  // The rig has already drawn the record, so it is drawn again with the tick. The form makes its
  // copy only when it runs, so the tick counts as part of the starting record.
  rig.record.cardMono = true;
  ShowRecord(rig.tui, rig.record);
  rig.Tabs(6);
  // The field shows the first 32 characters, which end in "SHARE e". Backspace takes the "e", and
  // the space before it goes as well, so 30 characters are stored.
  rig.console.Type({keys::Backspace, keys::Tab, keys::F4, Char('o')});
  rig.Run();
  EXPECT_TRUE(rig.modified);
  EXPECT_EQ("MS-DOS 3.3 ou plus, avec SHARE", rig.record.dosVersion);  // 31 characters, less the space
  // Past the field, rows 12 and 13 are the record screen's own again, the
  // Mono box ticked as before.
  Screen plain;
  rig.screenLibrary.ShowScreen(plain, 1, 1, kRecordScreen);
  const Screen& after = rig.console.frames.at(8);  // at the F4
  // The field ends in column 48, and the old text went on from 49. The 31 cells from there must
  // match an empty record screen.
  EXPECT_EQ(RowText(plain, 12, 49, 31), RowText(after, 12, 49, 31));
  EXPECT_EQ(plain.Attr(12, 49), after.Attr(12, 49));
  EXPECT_EQ(0x04, after.Char(13, 56));
  EXPECT_EQ(rig.palette.MainColours[ColourToggleOn], after.Attr(13, 56));
}

TEST(LongRequirements, CtrlEnterPutsTheUsualValueInPlaceOfTheWholeText) {
  FormRig rig(WithALongRequirement());
  rig.Tabs(6);
  rig.console.Type({keys::CtrlEnter, keys::F4, Char('o')});
  rig.Run();
  EXPECT_EQ("DOS 2.1 ou plus", rig.record.dosVersion);
  Screen plain;
  rig.screenLibrary.ShowScreen(plain, 1, 1, kRecordScreen);
  // Six Tabs and Ctrl-Enter are keys 0 to 6, so frame 7 is the next field, drawn after the default
  // went in.
  const Screen& after = rig.console.frames.at(7);
  // The default has 15 characters, and 17 blanks fill the field's 32 cells, so nothing of the old
  // text shows inside it.
  EXPECT_EQ("DOS 2.1 ou plus" + std::string(17, ' '), RowText(after, 12, 17, 32));
  EXPECT_EQ(RowText(plain, 12, 49, 31), RowText(after, 12, 49, 31));
}

// A record that F4 must refuse, with the one or two message lines expected. An empty line2 means
// there is no second line to look for.
struct CheckCase {
  const char* name;
  std::string title;
  std::string keywords;
  std::string line1;
  std::string line2;
  int field;  // where the form goes on
};
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class ValidationMessages : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ValidationMessages, ShowTheMessageAndGoOnAtTheFieldToCorrect) {
  const CheckCase& c = GetParam();
  CatalogRecord start;
  start.title = c.title;
  start.keywords = c.keywords;
  FormRig rig(start);
  rig.Tabs(2);
  // The "x" goes into field 3 to make the record a changed one; without it F4 would end the form
  // unchecked. Enter closes the message, and Esc with O then leaves.
  rig.console.Type({Char('x'), keys::F4, keys::Enter, keys::Esc, Char('o')});
  rig.Run();
  const Screen& box = rig.console.frames.at(4);
  EXPECT_NE(std::string::npos, RowText(box, 12).find(c.line1)) << RowText(box, 12);
  EXPECT_EQ(rig.palette.MainColours[ColourMessageBox], box.Attr(12, 40));
  if (!c.line2.empty()) {
    EXPECT_NE(std::string::npos, RowText(box, 13).find(c.line2)) << RowText(box, 13);
  }
  EXPECT_EQ(1, rig.console.bells());
  // Frame 5 is the first one after the message. Only the row is compared, since the column depends
  // on the text the field holds.
  EXPECT_EQ(Place(c.field).first, rig.CursorAt(5).first);
  EXPECT_EQ(c.keywords, rig.record.keywords);  // left as it was
}

// The keywords of the second case are each within 20 characters, so the other check lets them
// through. With two commas they come to 60, and to 62 once a blank follows each comma. The third
// case has one keyword of 21, just over the limit.
INSTANTIATE_TEST_SUITE_P(
    Checks, ValidationMessages,
    ::testing::Values(
        CheckCase{"EmptyTitle", "", "", "Vous devez saisir un titre.", "", 1},
        CheckCase{"TooManyKeywords", "T", std::string(20, 'a') + "," + std::string(20, 'b') + "," + std::string(18, 'c'),
                  "Vous avez saisi trop de mots-clés.", "Veuillez en enlever au moins un.", 6},
        CheckCase{"AKeywordTooLong", "T", "court, " + std::string(21, 'k'),
                  "Un des mots-clés comporte plus de 20 caractères.",
                  "Veuillez l'abréger ou le retirer de votre liste.", 6}),
    [](const auto& info) { return info.param.name; });

TEST(Validation, TheNormalisedKeywordsShowBeforeTheQuestionInADoubleBox) {
  CatalogRecord start = Titled();
  start.keywords = "jeux,, Stratégie ,  ,Arcade"_cp437;
  FormRig rig(start);
  // The "x" only makes the record count as changed. F4 is key 1, the question shows in frame 2,
  // and after the N the same F4 must ask again.
  rig.console.Type({Char('x'), keys::F4, Char('n'), keys::F4, Char('o')});
  rig.Run();
  const Screen& asked = rig.console.frames.at(2);
  // Empty keywords are dropped and the spaces round the others trimmed. Byte 0xFF follows each
  // comma and reads back as a no-break space, for 5 + 1 + 10 + 1 + 6 = 23 cells.
  EXPECT_EQ("jeux,\u00A0Stratégie,\u00A0Arcade", RowText(asked, 10, 17, 23));
  // The line character takes three bytes in UTF-8, so 78 of them are 234 bytes; with the two
  // corners the box spans all 80 columns.
  EXPECT_EQ("╔" + Repeat("═", 78 * 3) + "╗", RowText(asked, 23));
  EXPECT_NE(std::string::npos, RowText(asked, 24).find("CETTE FICHE EST-ELLE CORRECTE ? (O/N)"));
  EXPECT_EQ(rig.palette.MainColours[ColourMessageBox], asked.Attr(24, 2));
  // N: the form goes on at the same field with rows 23 to 25 as they were.
  const Screen& back = rig.console.frames.at(3);
  EXPECT_EQ(RowText(rig.console.frames.at(1), 23), RowText(back, 23));
  EXPECT_EQ(Place(1).first, rig.CursorAt(3).first);
  EXPECT_TRUE(rig.modified);
  // The text went through the check twice, once before the N and once before the O, and the second
  // pass must not add to the first.
  EXPECT_EQ("jeux,\xFFStrat\x82gie,\xFF" "Arcade", rig.record.keywords);
}

}  // namespace
}  // namespace varnelle

namespace varnelle {
namespace {

TEST(RecordForm, F1AndTheBarsAideShowTheFormsHelpAndComeBackToTheField) {
  FormRig rig;
  rig.Tabs(2);
  rig.console.Type({keys::F1, keys::PgDn, keys::Esc});
  // Three Shift-Tabs go from field 3 by 2 and 1 to the bar. There A picks the first item, and
  // Enter on it acts as F1.
  rig.console.Type({keys::ShiftTab, keys::ShiftTab, keys::ShiftTab, Char('a'), keys::Enter, keys::Esc});
  rig.console.Type({Char('c'), keys::Enter});  // C stands for F4: nothing typed, the form ends
  rig.Run();
  EXPECT_NE(std::string::npos, rig.console.Text().find("Fiche du catalogue"));
  // F1 is key 2, so frame 3 is the first help page, frame 4 the page after PgDn, and frame 5 the
  // form again.
  const Screen& page1 = rig.console.frames.at(3);
  const Screen& page2 = rig.console.frames.at(4);
  bool sawMoves = false, sawTexts = false;
  // All rows are searched, so the test does not depend on where the help puts its headings.
  for (int r = 1; r <= 25; ++r) {
    sawMoves |= RowText(page1, r).find("Saisie d'une fiche : se déplacer") != std::string::npos;
    sawTexts |= RowText(page2, r).find("Saisie d'une fiche : les textes") != std::string::npos;
  }
  EXPECT_TRUE(sawMoves);
  EXPECT_TRUE(sawTexts);
  // Back on field 3, the screen as it was before the help.
  EXPECT_EQ(Place(3), rig.CursorAt(5));
  EXPECT_EQ(RowText(rig.console.frames.at(2), 12), RowText(rig.console.frames.at(5), 12));
  // From the bar, A and Enter open the same help; after it the bar again.
  const Screen& fromBar = rig.console.frames.at(10);
  bool sawBarHelp = false;
  for (int r = 1; r <= 25; ++r) sawBarHelp |= RowText(fromBar, r).find("se déplacer") != std::string::npos;
  EXPECT_TRUE(sawBarHelp);
  EXPECT_EQ(23, rig.CursorAt(11).first);
  EXPECT_FALSE(rig.modified);
  // The bar leaves its last item, the second one picked with C, in the context for the next form.
  EXPECT_EQ(2, rig.ctx.remembered.entryBarItem);
}

}  // namespace
}  // namespace varnelle
