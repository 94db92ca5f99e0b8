/*
 * Checks that the fields of a record can be reached by number, and that its printed layout comes
 * out the same by each way of producing it. Records are built in memory, so no catalogue file is
 * needed. The expected lines of the full layout are first spelled out by hand; RecordFullLayout
 * then serves as the yardstick for the functions that write or append one line at a time.
 */
#include "catalog/record_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/cp437.h"

namespace varnelle {
namespace {

// The layout is in CP437 while the expected lines are UTF-8 literals, so the lines are converted
// before they are compared.
std::vector<std::string> Utf8Lines(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& line : lines) out.push_back(Cp437ToUtf8(line));
  return out;
}

TEST(RecordFields, TheTwelveTextsInScreenOrderReachEachElementOfTheRecord) {
  CatalogRecord record;
  int n = 0;
  // Each text gets its place in the table as its value, so two swapped entries show up as swapped
  // numbers. The category is not a text and must still be 0 afterwards.
  for (const RecordField& f : kRecordTextFields) RecordText(record, f.element) = "t" + std::to_string(++n);
  EXPECT_EQ("t1", record.title);
  EXPECT_EQ("t2", record.authors);
  EXPECT_EQ("t3", record.reference);
  EXPECT_EQ("t4", record.publisher);
  EXPECT_EQ("t5", record.keywords);
  EXPECT_EQ("t6", record.dosVersion);
  EXPECT_EQ("t7", record.memory);
  EXPECT_EQ("t8", record.hardware);
  EXPECT_EQ((std::array<std::string, 4>{"t9", "t10", "t11", "t12"}), record.description);
  EXPECT_EQ(0, record.category);
}

TEST(RecordFields, CardFlagsByNumber) {
  CatalogRecord record;
  CardFlag(record, 1) = true;
  CardFlag(record, 3) = true;
  EXPECT_FALSE(record.cardMono);
  EXPECT_TRUE(record.cardCga);
  EXPECT_FALSE(record.cardEga);
  EXPECT_TRUE(record.cardVga);
  // The cast makes the call read through a const record, which a function taking only a writable
  // record would not accept.
  EXPECT_TRUE(CardFlag(static_cast<const CatalogRecord&>(record), 3));
}

TEST(RecordFullLayout, SeventeenLinesWithValuesFromColumn15AndTheCardsBesideTheRequirements) {
  CatalogRecord r;
  r.title = "Échecs"_cp437;
  r.authors = "Zoé"_cp437;
  r.reference = "Trimestra n°   7"_cp437;
  r.publisher = "Calypsor";
  // The high byte is the group and the low byte the name within it: 0x0308 is group 3, name 8.
  r.category = 0x0308;
  // In CP437, 0xFF is the no-break space and 0x82 is é.
  r.keywords = "jeux,\xFFStrat\x82gie";
  r.dosVersion = "DOS 2.1 ou plus";
  r.memory = "256K";
  r.hardware = "Disque dur conseillé"_cp437;
  r.cardMono = true;
  r.cardVga = true;
  // An empty description line still gets its 14 spaces of indent, the width of "Description:" and
  // two spaces.
  r.description = {"Ligne 1", "", "Ligne 3", ""};
  const std::vector<std::string> want{
      "      Titre:  Échecs",
      "",
      "     Auteur:  Zoé",
      "  Référence:  Trimestra n°   7",
      "    Editeur:  Calypsor",
      "",
      "  Catégorie:  Divertissement:  Jeu de société",
      "  Mots-Clés:  jeux, Stratégie",
      "",
      "        DOS:  DOS 2.1 ou plus                    Cartes graphiques possibles",
      "    Mémoire:  256K                                  _X_ Mono   ___ EGA",
      "   Matériel:  Disque dur conseillé                  ___ CGA    _X_ VGA",
      "",
      "Description:  Ligne 1",
      "              ",
      "              Ligne 3",
      "              ",
  };
  EXPECT_EQ(want, Utf8Lines(RecordFullLayout(r)));
}

TEST(RecordFullLayout, LongValuesPushTheRestOfTheirLineRight) {
  CatalogRecord r;
  // With the 14 columns of the label, 40 characters end at column 54, past where the cards start
  // beside short values, so no padding is left between them.
  r.dosVersion = std::string(40, 'd');
  r.memory = std::string(40, 'm');
  const std::vector<std::string> lines = RecordFullLayout(r);
  ASSERT_EQ(17u, lines.size());
  EXPECT_EQ("        DOS:  " + std::string(40, 'd') + "Cartes graphiques possibles", lines[9]);
  EXPECT_EQ(std::string("    Mémoire:  "_cp437) + std::string(40, 'm') + "___ Mono   ___ EGA", lines[10]);
  EXPECT_EQ(std::string("  Catégorie:  "_cp437), lines[6]);  // no category: an empty text
}

// A report writes the lines straight into its output, after what it holds
// already: each comes out as the record alone gives it, its columns counted
// from its start, and never past the room FullLayoutLineMost or
// FullLayoutMost asked for (the room is exact, for the sanitizer to see a
// byte too many).
TEST(RecordFullLayout, LinesWrittenInPlaceAreTheRecordsOwnWithinTheirRoom) {
  CatalogRecord small;
  small.title = "t";
  // The literal is split because b is a hex digit: written together, the escape would take it in.
  small.keywords = "a,\xFF" "b";
  small.cardEga = true;
  CatalogRecord longest;
  // Counts on the text elements being numbered in a row, from the title to the fourth description
  // line.
  for (int e = ElementTitle; e < ElementDescription1 + 4; ++e) RecordText(longest, e) = std::string(60, 'w');
  longest.keywords = std::string(30, '\xFF') + std::string(30, 'k');
  longest.cardMono = longest.cardCga = longest.cardEga = longest.cardVga = true;
  uint16_t widest = 0;  // the category with the longest text
  for (int group = 1; group <= 4; ++group) {
    for (int name = 1; name <= 18; ++name) {
      const uint16_t code = static_cast<uint16_t>(group << 8 | name);
      // Code 0 has an empty text, so the first category with a longer one replaces it.
      if (CategoryText(code).size() > CategoryText(widest).size()) widest = code;
    }
  }
  longest.category = widest;
  const CatalogRecord empty;
  for (const CatalogRecord* r : std::vector<const CatalogRecord*>{&small, &longest, &empty}) {
    const std::vector<std::string> lines = RecordFullLayout(*r);
    ASSERT_EQ(lines.size(), static_cast<size_t>(kFullLayoutLines));
    std::vector<char> whole(FullLayoutMost(*r));  // every line, one after the other
    char* at = whole.data();
    for (int i = 0; i < kFullLayoutLines; ++i) {
      std::vector<char> room(FullLayoutLineMost(*r, i));
      char* end = WriteFullLayoutLine(*r, i, room.data());
      EXPECT_EQ(lines[static_cast<size_t>(i)], std::string(room.data(), static_cast<size_t>(end - room.data()))) << i;
      // Each line starts where the one before ended, with nothing between them, so the total room
      // is tried as well.
      char* next = WriteFullLayoutLine(*r, i, at);
      EXPECT_EQ(lines[static_cast<size_t>(i)], std::string(at, static_cast<size_t>(next - at))) << i;
      at = next;
    }
    // After 100 characters, padding counted from the start of the string instead of the line would
    // come out too short.
    for (const std::string& before : {std::string(), std::string("x"), std::string(100, 'p')}) {
      std::string to = before;
      for (int i = 0; i < kFullLayoutLines; ++i) {
        AppendFullLayoutLine(*r, i, &to);
        // The bar marks where each line ends, so a missing or extra trailing space cannot pass
        // unseen.
        to += '|';
      }
      std::string want = before;
      for (const std::string& line : lines) want += line + '|';
      EXPECT_EQ(want, to) << before.size();
    }
    // Line numbers run from 0 to kFullLayoutLines - 1; one outside them adds nothing and keeps
    // what the string held.
    std::string outside = "x";
    AppendFullLayoutLine(*r, -1, &outside);
    AppendFullLayoutLine(*r, kFullLayoutLines, &outside);
    EXPECT_EQ("x", outside);
    EXPECT_EQ(0u, FullLayoutLineMost(*r, kFullLayoutLines));
  }
}

}  // namespace
}  // namespace varnelle
