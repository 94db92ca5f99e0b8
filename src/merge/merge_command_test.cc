#include "merge/merge_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/catalog_fixture.h"
#include "support/context_rig.h"
#include "tui/video.h"

namespace varnelle {
namespace {

struct MergeCommandRig : ContextRig {
  MergeCommandRig() {
    Load(ProgramLibrary());
    // SOURCE comes before TEST in the chooser's list.
    dos.SetFile("C:\\CAT\\SOURCE.KAT",
                BuildCatalog({{SlotRecord, 60, 1}, {SlotFree, 20}, {SlotRecord, 90, 2}}));
    dos.SetFile("C:\\CAT\\TEST.KAT", BuildCatalog({{SlotRecord, 70, 3}}));
    catalog.entry = CatalogEntry{"C:\\CAT\\", "TEST", ".KAT", "Essai"};
    EXPECT_EQ(StoreOk, store.LoadCatalog());
    FillRect(screen, 1, 1, kScreenRows, kScreenColumns, 0x07, ' ');
  }
};

TEST(MergeCommand, TheChoiceIsMergedIntoTheOpenCatalogue) {
  MergeCommandRig rig;
  rig.console.Type(keys::Enter);    // SOURCE, highlighted first
  rig.console.Answer(keys::Space);  // the closing message
  EXPECT_EQ(AfterCommand::kRedrawMenu, MergeCommand(rig.ctx));
  const Screen& chooser = rig.console.frames.at(0);
  EXPECT_EQ("▀ FUSION d'un fichier existant ▀", RowText(chooser, 12, 6, 32));
  EXPECT_NE(std::string::npos, RowText(chooser, 14).find("C:\\CAT\\"));  // the open one's directory
  EXPECT_NE(std::string::npos, RowText(rig.console.frames.back(), 12)
                                   .find("2 fiches ont été fusionnées depuis \"SOURCE.KAT.\""));
  EXPECT_EQ(3, rig.catalog.recordCount);
  // The open catalogue's entry is its own still.
  EXPECT_EQ("TEST", rig.catalog.entry.name);
  EXPECT_EQ("Essai", rig.catalog.entry.description);
  EXPECT_EQ(0u, rig.console.KeysLeft());
}

TEST(MergeCommand, EscInTheChooserMergesNothing) {
  MergeCommandRig rig;
  const std::string before = rig.dos.FileBytes("C:\\CAT\\TEST.KAT");
  rig.console.Type(keys::Esc);
  EXPECT_EQ(AfterCommand::kRedrawMenu, MergeCommand(rig.ctx));
  EXPECT_EQ(1u, rig.console.frames.size());
  EXPECT_EQ(1, rig.catalog.recordCount);
  EXPECT_EQ(before, rig.dos.FileBytes("C:\\CAT\\TEST.KAT"));
  EXPECT_EQ("TEST", rig.catalog.entry.name);
  // The work area, the chooser's prompt row included, is left clear.
  for (int row = 10; row <= 24; ++row)
    EXPECT_EQ(std::string(78, ' '), RowText(rig.screen, row, 2, 78)) << row;
}

// The chooser's rows, its prompt row below the menu included, do not stay
// behind when the merge ends before it starts: the open catalogue picked,
// or a source whose count cannot be read.
TEST(MergeCommand, AMergeThatCannotStartLeavesTheWorkAreaClear) {
  struct Case {
    const char* what;
    std::string sourceImage;
    std::vector<KeyCode> keys;
  };
  const std::string headerOnly = BuildCatalog({}).substr(0, kBlockCountOffset);
  for (const Case& c : {Case{"the open catalogue", "", {keys::Down, keys::Enter, keys::Space}},
                        Case{"a source without its count", headerOnly, {keys::Enter}}}) {
    MergeCommandRig rig;
    if (!c.sourceImage.empty()) rig.dos.SetFile("C:\\CAT\\SOURCE.KAT", c.sourceImage);
    const std::string before = rig.dos.FileBytes("C:\\CAT\\TEST.KAT");
    for (KeyCode k : c.keys) rig.console.Type(k);
    EXPECT_EQ(AfterCommand::kRedrawMenu, MergeCommand(rig.ctx)) << c.what;
    EXPECT_EQ(0u, rig.console.KeysLeft()) << c.what;
    EXPECT_EQ(before, rig.dos.FileBytes("C:\\CAT\\TEST.KAT")) << c.what;
    for (int row = 10; row <= 24; ++row)
      EXPECT_EQ(std::string(78, ' '), RowText(rig.screen, row, 2, 78)) << c.what << ", row " << row;
  }
}

}  // namespace
}  // namespace varnelle
