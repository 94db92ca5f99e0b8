#include "chooser/open_catalog_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "catalog/record.h"
#include "support/catalog_fixture.h"
#include "support/host_context_rig.h"
#include "tui/palette.h"

namespace varnelle {
namespace {

std::string BoxLines(const Screen& screen) { return RowText(screen, 12) + "|" + RowText(screen, 13); }

bool Shows(const Screen& screen, std::string_view text) { return BoxLines(screen).find(text) != std::string::npos; }

TEST(OpenCatalogCommand, OpensTheCataloguePickedAndClearsTheWorkArea) {
  HostContextRig rig;
  rig.scratch.Put("TEST.KAT", BuildCatalog({{SlotRecord, 80, 1}, {SlotFree, 40}, {SlotRecord, 100, 2}}));
  rig.console.Type(keys::Enter);

  EXPECT_EQ(OpenCatalogCommand(rig.ctx), AfterCommand::kRedrawMenu);

  EXPECT_TRUE(rig.catalog.catalogOpen);
  EXPECT_EQ(rig.catalog.recordCount, 2);
  EXPECT_EQ(rig.catalog.entry.FullName(), rig.DosRoot() + "\\TEST.KAT");
  EXPECT_EQ(rig.catalog.entry.description, "Essai");
  EXPECT_EQ(rig.console.frames.size(), 1u) << "a successful open shows no message";
  // Cleared before the load, whose progress window (rows 12 to 17) the menu
  // then covers.
  for (int row : {10, 11, 18, 19, 20, 21, 22, 23, 24}) {
    EXPECT_EQ(RowText(rig.screen, row, 2, 78), std::string(78, ' ')) << row;
    EXPECT_EQ(rig.screen.Attr(row, 40), rig.palette.MainColours[ColourBackground]) << row;
  }
}

TEST(OpenCatalogCommand, EscInTheChooserKeepsTheCatalogueOpen) {
  HostContextRig rig;
  rig.scratch.Put("TEST.KAT", BuildCatalog({{SlotRecord, 80, 1}}));
  rig.scratch.Put("AUTRE.KAT", BuildCatalog({}));
  rig.catalog.entry = CatalogEntry{rig.DosRoot() + "\\", "TEST", ".KAT", "Essai"};
  ASSERT_EQ(rig.store.LoadCatalog(), StoreOk);
  rig.console.Type(keys::Esc);

  EXPECT_EQ(OpenCatalogCommand(rig.ctx), AfterCommand::kRedrawMenu);

  EXPECT_TRUE(rig.catalog.catalogOpen);
  EXPECT_EQ(rig.catalog.entry.name, "TEST");
  EXPECT_EQ(rig.catalog.recordCount, 1);
}

struct RefusedOpen {
  const char* name;
  std::string image;
  std::string line1, line2;  // UTF-8
  int64_t heapBudget = -1;
};
void PrintTo(const RefusedOpen& c, std::ostream* os) { *os << c.name; }

class OpenRefused : public ::testing::TestWithParam<RefusedOpen> {};

// Each refusal: its message, no catalogue open, and the file exactly as it was.
TEST_P(OpenRefused, SaysWhyLeavesNothingOpenAndTheFileUnchanged) {
  const RefusedOpen& c = GetParam();
  HostContextRig rig;
  rig.scratch.Put("BAD.KAT", c.image);
  rig.heap.SetBudget(c.heapBudget);
  rig.console.Type(keys::Enter);
  rig.console.Answer(keys::Space);  // not taken by the load's look at the keyboard

  EXPECT_EQ(OpenCatalogCommand(rig.ctx), AfterCommand::kRedrawMenu);

  const Screen& message = rig.console.frames.at(1);
  EXPECT_TRUE(Shows(message, c.line1)) << BoxLines(message);
  EXPECT_TRUE(Shows(message, c.line2)) << BoxLines(message);
  EXPECT_EQ(message.Attr(12, 40), rig.palette.MainColours[ColourMessageBox]);
  EXPECT_EQ(message.cursorRow, 15) << "a two-line box waiting for a key";
  EXPECT_FALSE(rig.catalog.catalogOpen);
  EXPECT_EQ(rig.catalog.blockCount, 0);
  EXPECT_EQ(rig.catalog.entry.name, "BAD") << "the entry names the file that failed";
  EXPECT_EQ(rig.scratch.Get("BAD.KAT"), c.image);
}

std::string WithBlockState(std::string image, size_t offset, uint8_t state) {
  image[offset + 2] = static_cast<char>(state);
  return image;
}

INSTANTIATE_TEST_SUITE_P(
    Files, OpenRefused,
    ::testing::Values(
        RefusedOpen{"BlockOfNoKnownState", WithBlockState(BuildCatalog({{SlotRecord, 80, 1}, {SlotRecord, 90, 2}}), 200, 7),
                    "Le fichier \"BAD.KAT\" n'a pu être ouvert, il est porbablement endommagé.",
                    "Veuillez reprendre la dernière sauvegarde..."},
        // Opening would merge the two free blocks, but the file is damaged
        // further on: it is refused before anything is written.
        RefusedOpen{"MergeableFreeBlocksBeforeTheDamage",
                    WithBlockState(BuildCatalog({{SlotFree, 50}, {SlotFree, 60}, {SlotRecord, 90, 2}}), 230, 9),
                    "Le fichier \"BAD.KAT\" n'a pu être ouvert, il est porbablement endommagé.",
                    "Veuillez reprendre la dernière sauvegarde..."},
        RefusedOpen{"CountPastTheEnd", BuildCatalog({{SlotRecord, 80, 1}}, 2),
                    "Erreur de disque en lecture sur l'unité C:.", "Veuillez vérifier lecteur et disque."},
        RefusedOpen{"NoMemoryForASummary", BuildCatalog({{SlotRecord, 80, 1}}),
                    "Pas assez de mémoire vive pour ouvrir \"BAD.KAT.\"",
                    "Peut-être avez-vous trop de résidents en mémoire ?", 2000}),
    [](const auto& info) { return std::string(info.param.name); });

// Opening writes back the free blocks it merged. Each file call of that
// write, failed once or from then on, is either harmless (the catalogue
// opens) or told, after the retry prompt if any: the store's write message,
// and no catalogue open. Either way the file opens with every record once
// the disk is sound.
TEST(OpenCatalogCommand, AFailedWriteOfTheMergedBlocksIsToldAndLosesNothing) {
  const std::string image = BuildCatalog({{SlotRecord, 40, 1}, {SlotFree, 30}, {SlotFree, 5000},
                                          {SlotRecord, 50, 2}, {SlotFree, 20}, {SlotFree, 25}});
  const std::vector<CatalogRecord> records = RecordsOfImage(image);
  ASSERT_EQ(records.size(), 2u);
  std::vector<IoKind> trace;
  {
    HostContextRig clean;
    clean.scratch.Put("TEST.KAT", image);
    clean.console.Type(keys::Enter);
    clean.files.ResetCounts();
    EXPECT_EQ(OpenCatalogCommand(clean.ctx), AfterCommand::kRedrawMenu);
    ASSERT_TRUE(clean.catalog.catalogOpen);
    trace = clean.files.Trace();
  }
  // The calls after the last read are the write-back's.
  const size_t firstOfTheWrites = trace.size() - (std::find(trace.rbegin(), trace.rend(), IoKind::kRead) - trace.rbegin());
  ASSERT_LT(firstOfTheWrites, trace.size());
  int told = 0;
  for (size_t k = firstOfTheWrites + 1; k <= trace.size(); ++k) {
    for (DosStatus status : {dos::kWriteFault, dos::kDiskFull}) {
      for (bool persistent : {false, true}) {
        SCOPED_TRACE("call " + std::to_string(k) + " fails with " + std::to_string(status) +
                     (persistent ? " from then on" : " once"));
        HostContextRig rig;
        rig.scratch.Put("TEST.KAT", image);
        rig.console.Type(keys::Enter);
        // A failed write brings up the retry prompt, which is given up.
        const bool prompted = trace[k - 1] == IoKind::kWrite && status == dos::kWriteFault;
        if (prompted) rig.console.Answer(keys::Esc);
        rig.console.Answer(keys::Space);  // for the message, if any
        rig.files.FailNth(IoKind::kAny, static_cast<int>(k), status, persistent);

        EXPECT_EQ(OpenCatalogCommand(rig.ctx), AfterCommand::kRedrawMenu);

        ASSERT_GE(rig.files.Injected(), 1);
        if (rig.catalog.catalogOpen) {
          EXPECT_EQ(rig.catalog.recordCount, 2);
          EXPECT_EQ(rig.console.KeysLeft(), 1u) << "an open that succeeds shows no message";
        } else {
          ++told;
          EXPECT_EQ(rig.console.KeysLeft(), 0u);
          const Screen& message = rig.console.frames.back();
          EXPECT_TRUE(Shows(message, "Une erreur s'esst produite pendant l'écriture. La fiche")) << BoxLines(message);
          EXPECT_TRUE(Shows(message, "n'a pu être mise à jour sur le disque.")) << BoxLines(message);
          EXPECT_EQ(message.Attr(12, 40), rig.palette.MainColours[ColourMessageBox]);
          EXPECT_EQ(rig.catalog.blockCount, 0);
          EXPECT_EQ(rig.catalog.entry.name, "TEST");
        }
        rig.store.CloseCatalog();

        HostContextRig again;
        again.scratch.Put("TEST.KAT", rig.scratch.Get("TEST.KAT"));
        again.console.Type(keys::Enter);
        EXPECT_EQ(OpenCatalogCommand(again.ctx), AfterCommand::kRedrawMenu);
        ASSERT_TRUE(again.catalog.catalogOpen);
        EXPECT_EQ(again.catalog.recordCount, 2);
        again.store.CloseCatalog();
        EXPECT_EQ(RecordsOfImage(again.scratch.Get("TEST.KAT")), records);
      }
    }
  }
  EXPECT_GT(told, 0);
}

// Opening another catalogue first closes the current one: one of more than
// 50 blocks says that it is being put away, one of 50 says nothing.
TEST(OpenCatalogCommand, ClosingACatalogueOfMoreThanFiftyBlocksShowsTheNotice) {
  for (int blocks : {50, 51}) {
    HostContextRig rig;
    rig.scratch.Put("GRAND.KAT", BuildCatalog(std::vector<BlockSpec>(blocks, {SlotRecord, 40, 1})));
    rig.scratch.Put("PETIT.KAT", BuildCatalog({}));
    rig.catalog.entry = CatalogEntry{rig.DosRoot() + "\\", "GRAND", ".KAT", ""};
    ASSERT_EQ(rig.store.LoadCatalog(), StoreOk);
    rig.console.Type({keys::Down, keys::Enter});

    EXPECT_EQ(OpenCatalogCommand(rig.ctx), AfterCommand::kRedrawMenu);

    int notices = 0;
    for (const Screen& shown : rig.console.presented) {
      if (!Shows(shown, "Catalogue courant mis à jour.")) continue;
      ++notices;
      EXPECT_EQ(shown.Attr(12, 40), rig.palette.MainColours[ColourNoticeBox]);
    }
    EXPECT_EQ(notices > 0, blocks > 50) << blocks;
    EXPECT_EQ(rig.catalog.entry.name, "PETIT");
    EXPECT_TRUE(rig.catalog.catalogOpen);
    EXPECT_FALSE(Shows(rig.screen, "Catalogue courant")) << "the notice was taken down";
  }
}

}  // namespace
}  // namespace varnelle
