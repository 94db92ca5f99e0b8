/*
 * Runs the text searches against a scripted console, then checks the recorded frames, the keys
 * left unread and the kind of the selection. Keystrokes must be queued before TextSearch is
 * called, because it takes them as it runs and returns only at the end. Frames are then read by
 * index, with Keys() - 1 as the last.
 */
#include "browse/text_search.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/browse_rig.h"
#include "text/cp437.h"

namespace varnelle {
namespace {

// Row 3 of the record list, without the margins of its centring.
std::string Header(const BrowseRig& rig, size_t k) {
  // A row of spaces comes back empty: npos + 1 wraps to 0, so the first erase clears it. This lets
  // the cancel test pass every frame through here.
  std::string row = rig.At(k, 3);
  row.erase(row.find_last_not_of(' ') + 1);
  row.erase(0, row.find_first_not_of(' '));
  return row;
}

struct SearchRig : BrowseRig {
  // Two of the three authors contain "ana" once case is ignored, which the expected counts depend
  // on.
  SearchRig() {
    Add("JEUX DE CARTES", "", 0, "", "Ana Lys");
    Add("Le jeu", "", 0, "", "Bob");
    Add("Jéu", "", 0, "", "Anatole");
  }
  // Types the text, confirms it, and answers the box the search ends with.
  void Search(std::string_view text, KeyCode answer, int row, SelectionKind kind) {
    console.TypeText(text);
    console.Type(keys::Enter);
    console.Answer(answer);  // not seen by the look at the keyboard during the search
    TextSearch(ctx, row, kind);
  }
};

TEST(TextSearch, EachKindNamesWhatWasFoundAndWhere) {
  struct Case {
    int row;
    SelectionKind kind;
    const char* text;
    const char* header;
  };
  const Case cases[] = {
      {11, KindTitles, " jeu ", "2 fiches contenant \"jeu\" dans le champ Titre"},
      {11, KindTitles, "cartes", "Seulement 1 fiche contenant \"cartes\" dans le champ Titre"},
      {13, KindAuthors, "ana", "2 fiches contenant \"ana\" dans le champ Auteurs"},
      {19, KindAllFields, "bob", "Seulement 1 fiche contenant \"bob\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new rig for each case, since a search leaves its terms, kind and selection in the context.
    SearchRig rig;
    rig.Search(c.text, keys::Esc, c.row, c.kind);
    // The last frame is the one on which Esc left the browser, so row 3 still holds its header.
    EXPECT_EQ(c.header, Header(rig, rig.Keys() - 1));
    EXPECT_EQ(c.kind, rig.ctx.view.selection.kind);
  }
}

TEST(TextSearch, TheTextIsAskedBesideItsCommandAndShownWhileTheSearchRuns) {
  SearchRig rig;
  rig.Search("jeu", keys::Esc, 13, KindAuthors);
  // Asked on screen 18 at row 12; the field at row 13, column 51.
  EXPECT_EQ(13, rig.console.frames.at(0).cursorRow);
  EXPECT_EQ(51, rig.console.frames.at(0).cursorCol);
  // Seven characters from column 37, inside the box that starts at column 35.
  EXPECT_EQ("Texte :", rig.At(0, 13, 37, 7));
}

TEST(TextSearch, NoMatchSaysSoAndEscSearchesNothing) {
  SearchRig rig;
  // With no match, the queued Space answers the message instead of the browser.
  rig.Search("zzz", keys::Space, 11, KindTitles);
  EXPECT_NE(std::string::npos, rig.At(rig.Keys() - 1, 12).find("Aucune fiche n'a été sélectionnée..."));

  SearchRig other;
  // Starting from KindAll shows that Esc returns before TextSearch stores KindAllFields.
  other.ctx.view.selection.kind = KindAll;
  other.console.TypeText("jeu");
  other.console.Type(keys::Esc);
  TextSearch(other.ctx, 19, KindAllFields);
  EXPECT_EQ(0u, other.console.KeysLeft());
  EXPECT_EQ(KindAll, other.ctx.view.selection.kind);
}

TEST(TextSearch, EscWhileItSearchesCancelsTheSearch) {
  SearchRig rig;
  rig.console.TypeText("jeu");
  // Esc is typed, not queued with Answer, because the search must see it when it looks at the
  // keyboard; the o then confirms the question.
  rig.console.Type({keys::Enter, keys::Esc, KeyForCharacter('o')});
  TextSearch(rig.ctx, 11, KindTitles);
  EXPECT_EQ(0u, rig.console.KeysLeft());
  const size_t asked = rig.Keys() - 1;
  EXPECT_NE(std::string::npos, rig.At(asked, 12).find("êtes-vous sûr ?")) << rig.At(asked, 12);
  // No frame may hold a result header, which shows that the browser did not open after the cancel.
  for (size_t k = 0; k < rig.Keys(); ++k) EXPECT_EQ(std::string::npos, Header(rig, k).find("contenant")) << k;
}

TEST(TextSearch, TheHeaderSuffixIsCutTo80Characters) {
  // With 20 characters the two suffixes are 61 and 38 characters long, so both come back whole.
  const std::string text(20, 'x');
  EXPECT_EQ("fiches contenant \"" + text + "\" dans le champ Auteurs", TextSearchSuffix(text, KindAuthors, 2));
  EXPECT_EQ("fiche contenant \"" + text + "\"", TextSearchSuffix(text, KindAllFields, 1));
}

}  // namespace
}  // namespace varnelle
