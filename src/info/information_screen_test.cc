#include "info/information_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "catalog/header_text.h"
#include "support/catalog_fixture.h"
#include "support/context_rig.h"
#include "text/cp437.h"
#include "tui/video.h"

namespace varnelle {
namespace {

KeyCode Char(char c) { return KeyForCharacter(static_cast<uint8_t>(c)); }

struct InformationRig : ContextRig {
  InformationRig() { Load(ProgramLibrary()); }
  // Opens the catalogue directory + name + ".KAT" with the given image.
  void Open(const std::string& image, const std::string& directory = "C:\\CAT\\",
            const std::string& name = "TEST") {
    catalog.entry = CatalogEntry{directory, name, ".KAT", "Essai"};
    fileName = catalog.entry.FullName();
    dos.SetFile(fileName, image);
    ASSERT_EQ(StoreOk, store.LoadCatalog());
    dos.StartJournal(fileName);
  }
  // Runs the screen over the keys typed; it always hands the background back.
  void Run() { EXPECT_EQ(AfterCommand::kRedrawBackground, InformationScreen(ctx)); }
  bool Wrote() const { return !dos.Journal(fileName).empty(); }
  // Column 29 onwards of a row in the first frame.
  std::string Value(int row, int count = 52) const {
    return RowText(console.frames.at(0), row, 29, count);
  }
  std::string fileName;
};

std::string Padded(std::string_view utf8, int width) {
  std::string out(utf8);
  // Every text these tests pad is plain ASCII.
  out.resize(static_cast<size_t>(width), ' ');
  return out;
}

TEST(InformationScreen, FiguresOfAnEmptyCatalogue) {
  InformationRig rig;
  rig.Open(BuildCatalog({}));
  rig.console.Type(keys::Esc);
  rig.Run();
  EXPECT_EQ(Padded("C:\\CAT\\TEST.KAT", 52), rig.Value(5));
  EXPECT_EQ(Padded("", 52), rig.Value(6));
  // The in-memory disk: 256 MB with 64 MB free, both with two commas.
  EXPECT_EQ(Padded("268,435,456 octets au total sur le disque C:", 52), rig.Value(9));
  EXPECT_EQ(Padded(" 67,108,864 octets disponibles sur le disque.", 52), rig.Value(10));
  EXPECT_EQ(Padded("0 fiches.", 52), rig.Value(13));
  EXPECT_EQ(Padded("120 octets sur disque,", 52), rig.Value(15));
  EXPECT_EQ(Padded("120 octets.  (100%)", 52), rig.Value(16));
  EXPECT_EQ(Padded("  0 octets.  (0%)", 52), rig.Value(17));
  // The description is being edited, the cursor after it.
  const Screen& first = rig.console.frames.at(0);
  EXPECT_EQ("Essai", rig.Value(7, 5));
  EXPECT_EQ(rig.palette.MainColours[ColourFieldEdit], first.Attr(7, 29));
  EXPECT_EQ(7, first.cursorRow);
  EXPECT_EQ(34, first.cursorCol);
  // The screen's labels from row 3, column 3, and the prompt row.
  EXPECT_NE(std::string::npos, RowText(first, 3).find("Informations sur le catalogue ouvert"));
  EXPECT_EQ(" F1 pour l'Aide.    Entrez un commentaire pour ce fichier de catalogue.",
            RowText(first, 25, 3, 71));
  EXPECT_EQ(rig.palette.MainColours[ColourPromptMarked], first.Attr(25, 4));
  EXPECT_FALSE(rig.Wrote());
}

TEST(InformationScreen, ALongNameTakesTwoLines) {
  InformationRig rig;
  const std::string dir = "C:\\LOGICIELS\\CATALOGUES\\ARCHIVES\\ANCIENS\\ANNEE89\\";
  rig.Open(BuildCatalog({{SlotRecord, 100, 1}, {SlotFree, 50}}), dir, "ARCHIVE");
  ASSERT_EQ(60u, rig.fileName.size());
  rig.console.Type(keys::Esc);
  rig.Run();
  EXPECT_EQ(Padded(dir + "+", 52), rig.Value(5));
  EXPECT_EQ(Padded("ARCHIVE.KAT", 52), rig.Value(6));
  EXPECT_EQ(Padded("1 fiches.", 52), rig.Value(13));
  EXPECT_EQ(Padded("270 octets sur disque,", 52), rig.Value(15));
  EXPECT_EQ(Padded("220 octets.  (81%)", 52), rig.Value(16));
  EXPECT_EQ(Padded(" 50 octets.  (19%)", 52), rig.Value(17));
}

TEST(InformationScreen, F4WritesTheHeaderOnlyWhenTheDescriptionChanged) {
  struct Case {
    const char* what;
    std::vector<KeyCode> keys;
    std::string description;  // afterwards
    bool writes;
  };
  const std::vector<Case> cases{
      {"F4 without a change", {keys::F4}, "Essai", false},
      {"C on the bar without a change", {keys::Tab, keys::Enter}, "Essai", false},
      {"a change dropped by Esc", {Char('s'), keys::Esc}, "Essai", false},
      {"a change dropped by S on the bar",
       {Char('s'), keys::Tab, keys::Right, keys::Enter},
       "Essai",
       false},
      {"a change kept by F4", {Char('s'), keys::F4}, "Essais", true},
      {"a change kept from the bar",
       {Char('s'), keys::Down, Char('c'), keys::Enter},
       "Essais",
       true},
      {"a typed text back to the same", {Char('s'), keys::Backspace, keys::F4}, "Essai", false},
  };
  for (const Case& c : cases) {
    InformationRig rig;
    rig.Open(BuildCatalog({{SlotRecord, 100, 1}}));
    for (KeyCode k : c.keys) rig.console.Type(k);
    rig.Run();
    EXPECT_EQ(0u, rig.console.KeysLeft()) << c.what;
    EXPECT_EQ(c.description, rig.catalog.entry.description) << c.what;
    EXPECT_EQ(c.writes, rig.Wrote()) << c.what;
    const std::string file = rig.dos.FileBytes(rig.fileName);
    EXPECT_EQ(BuildHeaderText("Varnelle", c.description), file.substr(0, kBlockCountOffset))
        << c.what;
    EXPECT_EQ(1, file[kBlockCountOffset]) << c.what;  // the count still follows
  }
}

TEST(InformationScreen, TheBarRemembersItsItemAndOpensHelp) {
  InformationRig rig;
  rig.Open(BuildCatalog({}));
  // First visit: the bar opens on "C"; Left moves to "A", Esc leaves.
  rig.console.Type({keys::Tab, keys::Left, keys::Esc});
  rig.Run();
  const Screen& bar = rig.console.frames.at(1);
  EXPECT_EQ(22, bar.cursorRow);
  EXPECT_EQ(34, bar.cursorCol);  // item 2 from column 29, cursor on its sixth column
  EXPECT_EQ(rig.palette.MainColours[ColourMenuHighlight], bar.Attr(22, 31));
  EXPECT_EQ("Sélectionnez une action avec ←→ puis tapez : Enter.", RowText(bar, 25, 23, 51));

  // Second visit: the bar opens on "A"; Enter opens the two help pages.
  rig.console.frames.clear();
  rig.console.Type({keys::ShiftTab, keys::Enter, keys::PgDn, keys::Esc, keys::Esc});
  rig.Run();
  ASSERT_EQ(5u, rig.console.frames.size());
  EXPECT_EQ(8, rig.console.frames[1].cursorCol);
  EXPECT_NE(std::string::npos,
            RowText(rig.console.frames[2], 4).find("Informations : les chiffres du catalogue"));
  EXPECT_NE(std::string::npos, RowText(rig.console.frames[2], 22).find("Page 1 sur 2"));
  EXPECT_NE(std::string::npos,
            RowText(rig.console.frames[3], 4).find("Informations : la description et les touches"));
  // The bar's letters only choose a command, as on every bar: the page says
  // so rather than give C for F4.
  std::string page2;
  for (int r = 1; r <= 25; ++r) page2 += RowText(rig.console.frames[3], r) + "\n";
  EXPECT_EQ(std::string::npos, page2.find("F4 ou C (Confirmer)")) << page2;
  EXPECT_NE(std::string::npos, page2.find("A, C et S choisissent Aide, Confirmer et Sortir")) << page2;
  // Help gives the screen back as it was, with the bar still current.
  EXPECT_EQ(rig.console.frames[1].memory, rig.console.frames[4].memory);
}

TEST(InformationScreen, UpAndDownLeaveTheDescriptionAndTheBar) {
  InformationRig rig;
  rig.Open(BuildCatalog({}));
  rig.console.Type({keys::Up, keys::Down, keys::Down, keys::F1, keys::Esc, keys::Esc});
  rig.Run();
  ASSERT_EQ(6u, rig.console.frames.size());
  EXPECT_EQ(22, rig.console.frames[1].cursorRow);  // Up: the bar
  EXPECT_EQ(7, rig.console.frames[2].cursorRow);   // Down: the description
  EXPECT_EQ(22, rig.console.frames[3].cursorRow);
  // F1 from the bar is help too.
  EXPECT_NE(std::string::npos,
            RowText(rig.console.frames[4], 4).find("Informations : les chiffres du catalogue"));
}

}  // namespace
}  // namespace varnelle
