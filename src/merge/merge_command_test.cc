#include "merge/merge_command.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace varnelle
