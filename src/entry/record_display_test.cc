/*
 * Checks ShowRecord cell by cell against a scribbled screen, where a cell it failed to write or
 * should have left alone shows up. DisplayRig gives texts, empty boxes, ticked boxes and the
 * category field four different attributes, so a wrong colour cannot pass for the right one. The
 * last test uses the program's own screen 14 instead and checks that its labels, colours and
 * markers agree with RecordLayout, which the drawing code relies on for every position.
 */
#include "entry/record_display.h"

#include <gtest/gtest.h>

#include <string>

#include "entry/record_layout.h"
#include "support/tui_rig.h"
#include "tui/video.h"

namespace varnelle {
namespace {

constexpr uint8_t kText = 0x1F, kBoxOff = 0x17, kBoxOn = 0x1A, kCategoryAttr = 0x42;

struct DisplayRig : TuiRig {
  DisplayRig() {
    Scribble();
    palette.MainColours[5] = kText;
    palette.MainColours[8] = kBoxOff;
    palette.MainColours[10] = kBoxOn;
    // Done after Scribble, which would overwrite it. ShowRecord must leave this attribute in all
    // 60 columns of the category.
    FillAttr(screen, 9, 17, 1, 60, kCategoryAttr);
  }
};

CatalogRecord Full() {
  CatalogRecord r;
  r.title = "Titre";
  r.authors = "Auteurs";
  r.reference = "Trimestra n°  12"_cp437;
  r.publisher = "Calypsor";
  r.category = 0x010F;
  // The literal is split because the 'a' of "arcade" would otherwise be read as another hex digit.
  // 0xFF is the no-break space of code page 437.
  r.keywords = "jeux,\xFF" "arcade";
  r.dosVersion = "DOS 3.3";
  r.memory = "512K";
  // 13 characters more than the field's 32 columns, to show that long text is not cut.
  r.hardware = std::string(45, 'h');
  r.cardCga = true;
  r.cardVga = true;
  r.description = {"un", "deux", "trois", "quatre"};
  return r;
}

TEST(ShowRecord, ABlankRecordShowsEmptyFieldsAndEmptyBoxes) {
  DisplayRig rig;
  ShowRecord(rig.tui, CatalogRecord{});
  for (const LayoutField& f : RecordLayout) {
    if (f.kind == FieldKind::FieldText) {
      EXPECT_EQ(std::string(f.width, ' '), RowText(rig.screen, f.row, f.column, f.width)) << int(f.row);
      for (int c = f.column; c < f.column + f.width; ++c) EXPECT_EQ(kText, rig.screen.Attr(f.row, c));
    } else if (f.kind == FieldKind::FieldToggle) {
      EXPECT_EQ(' ', rig.screen.Char(f.row, f.column));
      EXPECT_EQ(kBoxOff, rig.screen.Attr(f.row, f.column));
    }
  }
  EXPECT_EQ(std::string(60, ' '), RowText(rig.screen, 9, 17, 60));
  // The first and last column of the category field: its text was blanked, its colour was not
  // touched.
  EXPECT_EQ(kCategoryAttr, rig.screen.Attr(9, 17));
  EXPECT_EQ(kCategoryAttr, rig.screen.Attr(9, 76));
}

TEST(ShowRecord, EveryValueAtItsPlaceAndNothingOfField18) {
  DisplayRig rig;
  const Screen before = rig.screen;
  ShowRecord(rig.tui, Full());
  const Screen& s = rig.screen;
  EXPECT_EQ("Titre" + std::string(55, ' '), RowText(s, 3, 17, 60));
  EXPECT_EQ("Auteurs", RowText(s, 5, 17, 7));
  EXPECT_EQ("Trimestra n°  12", RowText(s, 6, 17, 16));
  EXPECT_EQ("Calypsor", RowText(s, 7, 17, 8));
  EXPECT_EQ("Applications:  Tableur" + std::string(38, ' '), RowText(s, 9, 17, 60));
  EXPECT_EQ(kCategoryAttr, s.Attr(9, 17));  // the category keeps its colour
  EXPECT_EQ("jeux,\u00A0arcade", RowText(s, 10, 17, 12));
  EXPECT_EQ("DOS 3.3" + std::string(25, ' '), RowText(s, 12, 17, 32));
  EXPECT_EQ("512K", RowText(s, 13, 17, 4));
  // A long requirement runs past its 32 columns, in the text colour; the
  // boxes drawn after it stay in sight.
  EXPECT_EQ(std::string(39, 'h') + "\u2666" + std::string(5, 'h'), RowText(s, 14, 17, 45));
  EXPECT_EQ(kText, s.Attr(14, 61));
  // The text covers columns 17 to 61, so column 62 must be as before. A cell takes two bytes,
  // character first: (13 * 80 + 61) * 2 = 2202.
  EXPECT_EQ(before.memory[((14 - 1) * 80 + 62 - 1) * 2], s.Char(14, 62));
  // The four description lines are checked at their last column, where only the padding can have
  // set the colour.
  for (int r = 16; r <= 19; ++r) EXPECT_EQ(kText, s.Attr(r, 76));
  EXPECT_EQ("quatre", RowText(s, 19, 17, 6));
  // Boxes: Mono 13/56, CGA 14/56, EGA 13/67, VGA 14/67.
  EXPECT_EQ(' ', s.Char(13, 56));
  EXPECT_EQ(kBoxOff, s.Attr(13, 56));
  EXPECT_EQ(0x04, s.Char(14, 56));
  EXPECT_EQ(kBoxOn, s.Attr(14, 56));
  EXPECT_EQ(' ', s.Char(13, 67));
  EXPECT_EQ(0x04, s.Char(14, 67));
  EXPECT_EQ(kBoxOn, s.Attr(14, 67));
  // Field 18 and the cells beside the fields are left alone.
  for (int r = 20; r <= 25; ++r) EXPECT_EQ(RowText(before, r), RowText(s, r)) << r;
  // Columns 16 and 77 hold the markers that the form lights, so drawing a value must not recolour
  // them.
  EXPECT_EQ(before.Attr(3, 16), s.Attr(3, 16));
  EXPECT_EQ(before.Attr(3, 77), s.Attr(3, 77));
}

TEST(ShowRecord, CategoriesBeyondTheChoosersCountStillShowTheirNames) {
  DisplayRig rig;
  CatalogRecord r;
  r.category = 0x020E;
  ShowRecord(rig.tui, r);
  EXPECT_EQ("Education:  Tout-petits", RowText(rig.screen, 9, 17, 23));
  r.category = 0x020F;
  ShowRecord(rig.tui, r);
  // The second text is five characters shorter than the first; the trailing spaces prove that the
  // padding erased the rest of "Tout-petits".
  EXPECT_EQ("Education:  Divers     ", RowText(rig.screen, 9, 17, 23));
}

TEST(RecordScreen, TheProgramsScreen14CarriesEveryLabelBeforeColumn16) {
  // A plain TuiRig, because DisplayRig replaces colours 8 and 10 and the screen's attributes are
  // compared with colour 8 below.
  TuiRig rig;
  rig.Load(ProgramLibrary());
  rig.screenLibrary.ShowScreen(rig.screen, 1, 1, 14);
  ShowRecord(rig.tui, CatalogRecord{});
  for (const LayoutField& f : RecordLayout) {
    // The boxes have their labels beside them rather than at the left edge, so they are checked
    // separately below.
    if (f.label.empty() || f.kind == FieldKind::FieldToggle) continue;
    std::string label = Cp437ToUtf8(f.label);
    std::string before = RowText(rig.screen, f.row, 1, 15);
    EXPECT_NE(std::string::npos, before.find(label)) << label << " on row " << int(f.row) << ": " << before;
  }
  for (auto [row, col, label] : {std::tuple{13, 56, "Mono"}, {14, 56, "CGA"}, {13, 67, "EGA"}, {14, 67, "VGA"}}) {
    EXPECT_NE(std::string::npos, RowText(rig.screen, row, col - 2, 10).find(label)) << label;
    // The ten columns from two before the box have the colour of an empty box, so an unticked box
    // blends in with its label.
    for (int c = col - 2; c < col + 8; ++c) EXPECT_EQ(rig.palette.MainColours[8], rig.screen.Attr(row, c)) << label;
  }
  EXPECT_NE(std::string::npos, RowText(rig.screen, 12, 50, 30).find("Cartes"));
  // The markers beside each field are there, hidden until the form lights them.
  for (const LayoutField& f : RecordLayout) {
    if (f.kind != FieldKind::FieldText && f.kind != FieldKind::FieldCategory) continue;
    EXPECT_EQ(rig.palette.MainColours[9], rig.screen.Attr(f.row, f.column - 1)) << int(f.row);
    EXPECT_EQ(rig.palette.MainColours[9], rig.screen.Attr(f.row, f.column + f.width)) << int(f.row);
  }
  // These rows are blank in the library screen itself; prompts such as the one on row 25 are
  // written by the form.
  for (int r = 20; r <= 25; ++r) EXPECT_EQ(std::string(80, ' '), RowText(rig.screen, r)) << r;
}

}  // namespace
}  // namespace varnelle
