#include "entry/record_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/entry_rig.h"
#include "text/cp437.h"
#include "text/little_endian.h"
#include "entry/record_display.h"
#include "tui/library_entries.h"

namespace varnelle {
namespace {

KeyCode Char(char c) { return KeyForCharacter(static_cast<uint8_t>(c)); }

// The record typed in full: every field, the defaults by Ctrl-Enter, the
// category from its menu and two card boxes.
void TypeFullRecord(ScriptConsole& console) {
  console.TypeText("Échecs à l'école"_cp437);
  console.Type(keys::Enter);
  console.TypeText("Zoé Brûlé"_cp437);
  console.Type(keys::Enter);
  console.TypeText("Trimestra n°7"_cp437);
  console.Type({keys::Enter, keys::CtrlEnter});  // Editeur: the default, on to the category
  console.Type({keys::Space, Char('d'), keys::Enter, Char('j'), keys::Enter, keys::Tab});
  console.TypeText("jeux,, Stratégie ,  ,Arcade"_cp437);
  console.Type({keys::Enter, keys::CtrlEnter, keys::CtrlEnter});  // DOS and Mémoire
  console.TypeText("Souris");
  console.Type({keys::Enter, keys::Space, keys::Enter, keys::Enter, keys::Space, keys::Enter, keys::Enter});
  console.TypeText("Première ligne"_cp437);
  console.Type(keys::Enter);
  console.TypeText("Deuxième"_cp437);
  console.Type({keys::F4, Char('o')});
}

// The texts of the first record block of a file, as stored.
std::vector<std::string> StoredTexts(const std::string& image) {
  std::vector<std::string> texts;
  size_t at = kFirstBlockOffset + kBlockPrefixSize + 2;
  for (int i = 0; i < 12; ++i) {
    size_t n = static_cast<uint8_t>(image.at(at));
    texts.push_back(image.substr(at + 1, n));
    at += 1 + n;
  }
  texts.push_back(image.substr(at, 1));  // the flags byte
  return texts;
}

TEST(EnterNewRecords, ARecordTypedInFullIsStoredFieldByField) {
  EntryRig rig;
  TypeFullRecord(rig.console);
  rig.console.Type(keys::Esc);  // the next blank record, left untouched
  EXPECT_EQ(AfterCommand::kRedrawBackground, EnterNewRecords(rig.ctx));
  EXPECT_EQ(0u, rig.console.KeysLeft());

  const std::vector<CatalogRecord> stored = rig.Stored();
  ASSERT_EQ(1u, stored.size());
  const CatalogRecord& r = stored[0];
  EXPECT_EQ("Échecs à l'école"_cp437, r.title);
  EXPECT_EQ("Zoé Brûlé"_cp437, r.authors);
  EXPECT_EQ("Trimestra n°   7"_cp437, r.reference);
  EXPECT_EQ("Calypsor", r.publisher);
  EXPECT_EQ(0x0308, r.category);  // Divertissement: Jeu de société
  EXPECT_EQ("jeux,\xFF" "Strat\x82gie,\xFF" "Arcade", r.keywords);
  EXPECT_EQ("DOS 2.1 ou plus", r.dosVersion);
  EXPECT_EQ("256K", r.memory);
  EXPECT_EQ("Souris", r.hardware);
  EXPECT_TRUE(r.cardMono);
  EXPECT_FALSE(r.cardCga);
  EXPECT_TRUE(r.cardEga);
  EXPECT_FALSE(r.cardVga);
  EXPECT_EQ((std::array<std::string, 4>{std::string("Première ligne"_cp437), std::string("Deuxième"_cp437), "", ""}), r.description);

  // In the file: the reference as an issue code, the three defaults as the
  // marker, the flags as bits 0 and 2.
  const std::vector<std::string> texts = StoredTexts(rig.File());
  EXPECT_EQ(std::string("\x01\x07", 2), texts[1]);
  EXPECT_EQ("\x01", texts[4]);
  EXPECT_EQ("\x01", texts[5]);
  EXPECT_EQ("\x01", texts[6]);
  EXPECT_EQ("Souris", texts[7]);
  EXPECT_EQ("\x05", texts[12]);
  EXPECT_EQ(1, ReadLe16(rig.File().data() + kBlockCountOffset));
  EXPECT_FALSE(rig.catalog.headerDirty);

  // The keyword index has the record's three keywords.
  EXPECT_EQ((std::vector<std::string>{"Arcade:1", "jeux:1", "Strat\x82gie:1"}), rig.Index());
}

TEST(EnterNewRecords, GoesOnWithBlankRecordsAndKeepsTheCommandBarItem) {
  EntryRig rig;
  // First record: to the command bar, item 3 with S, back to field 1 by Down.
  rig.console.TypeText("Un");
  rig.console.Type({keys::Up, Char('s'), keys::Down, keys::F4, Char('o')});
  // Second record: a blank one; Up lands on the command bar at item 3.
  rig.console.TypeText("Deux");
  rig.console.Type({keys::Up, keys::Enter});  // item 3 is Esc: the question
  rig.console.Type(Char('o'));
  EnterNewRecords(rig.ctx);
  EXPECT_EQ(0u, rig.console.KeysLeft());
  ASSERT_EQ(1u, rig.Stored().size());
  EXPECT_EQ("Un", rig.Stored()[0].title);
  // The blank second record: title empty (all fill marks), and the cursor
  // on item 3's hot key.
  const size_t secondStart = 7;
  std::string dots;
  for (int i = 0; i < 60; ++i) dots += "\u00B7";
  EXPECT_EQ(dots, RowText(rig.console.frames.at(secondStart), 3, 17, 60));
  EXPECT_EQ((std::pair{23, 61}), rig.CursorAt(secondStart + 5));
  EXPECT_EQ(3, rig.ctx.remembered.entryBarItem);
}

struct LeaveCase {
  const char* name;
  std::vector<KeyCode> keys;
};
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }
class LeavingABlankRecord : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(LeavingABlankRecord, AsksNothingAndStoresNothing) {
  EntryRig rig;
  for (KeyCode k : GetParam().keys) rig.console.Type(k);
  EnterNewRecords(rig.ctx);
  EXPECT_EQ(0u, rig.console.KeysLeft());
  EXPECT_TRUE(rig.Stored().empty());
  EXPECT_EQ(0, rig.console.bells());
  for (const Screen& frame : rig.console.frames) {
    EXPECT_EQ(std::string::npos, RowText(frame, 12).find("abandonner"));
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, LeavingABlankRecord,
                         ::testing::Values(LeaveCase{"Esc", {keys::Esc}}, LeaveCase{"EnterOnTheEmptyTitle", {keys::Enter}},
                                           LeaveCase{"F4", {keys::F4}},
                                           LeaveCase{"EscAfterMoving", {keys::Tab, keys::Tab, keys::Esc}},
                                           LeaveCase{"CommandBarSortir", {keys::Up, Char('s'), keys::Enter}}),
                         [](const auto& info) { return info.param.name; });

TEST(EnterNewRecords, ShortOfMemoryShowsTheMessageAndReturns) {
  EntryRig rig;
  rig.heap.SetBudget(rig.heap.Used() + 3197);
  rig.console.Type(keys::Enter);  // the message box
  EnterNewRecords(rig.ctx);
  EXPECT_EQ(0u, rig.console.KeysLeft());
  const std::string box = RowText(rig.console.frames.at(0), 12);
  EXPECT_NE(std::string::npos, box.find("Pas assez de mémoire vive disponible pour")) << box;
}


// A catalogue holding one record, "Premier", in slot 1.
std::string OneRecordImage() {
  CatalogRecord first;
  first.title = "Premier";
  first.keywords = "Ancien";
  std::string data = EncodeRecord(first);
  std::string image = BuildCatalog({});
  image[kBlockCountOffset] = 1;
  AppendLe16(&image, static_cast<uint16_t>(data.size()));
  image.push_back(static_cast<char>(SlotRecord));
  return image + data;
}

// The screen row 12 of every frame, where the message boxes write.
bool Showed(const EntryRig& rig, std::string_view text) {
  for (const Screen& frame : rig.console.frames) {
    if (RowText(frame, 12).find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(NothingTypedIsLost, ADiskErrorBringsTheFormBackWithTheTextAndTheNextF4Stores) {
  EntryRig rig(OneRecordImage());
  rig.faults.FailNth(IoKind::kWrite, 1, dos::kWriteFault, false);
  CatalogRecord record;
  bool modified = false;
  rig.screenLibrary.ShowScreen(rig.screen, 1, 1, kRecordScreen);
  rig.console.TypeText("Nouveau");
  rig.console.Type({keys::Tab, keys::Tab, keys::Tab, keys::Tab, keys::Tab});
  rig.console.TypeText("Jeu");
  rig.console.Type({keys::F4, Char('o'), keys::Esc /* the retry: give up */, keys::Enter /* the message */});
  rig.console.Type({keys::F4, Char('o')});
  const int16_t slot = EditAndSaveRecord(rig.ctx, EntryNew, 0, record, &modified);
  EXPECT_EQ(0u, rig.console.KeysLeft());
  EXPECT_EQ(2, slot);
  EXPECT_TRUE(modified);
  EXPECT_TRUE(Showed(rig, "Erreur en écriture sur le disque C:."));
  EXPECT_TRUE(Showed(rig, "Une erreur s'esst produite pendant l'écriture. La fiche"));
  // Back in the form after the message: on the keyword field, text kept.
  const Screen& back = rig.console.frames.at(rig.console.frames.size() - 2);
  EXPECT_EQ("Nouveau", RowText(back, 3, 17, 7));
  EXPECT_EQ("Jeu", RowText(back, 10, 17, 3));
  // Stored once, after the record before it; the index counts it once.
  const std::vector<CatalogRecord> stored = rig.Stored();
  ASSERT_EQ(2u, stored.size());
  EXPECT_EQ("Premier", stored[0].title);
  EXPECT_EQ("Nouveau", stored[1].title);
  EXPECT_TRUE(rig.Reopens());
  EXPECT_EQ((std::vector<std::string>{"Ancien:1", "Jeu:1"}), rig.Index());
}

std::string FullTable() {
  std::vector<BlockSpec> blocks(kMaxBlocks, BlockSpec{SlotRecord, 18, 0});
  for (int i = 0; i < kMaxBlocks; ++i) blocks[static_cast<size_t>(i)].seed = i;
  return BuildCatalog(blocks);
}

TEST(NothingTypedIsLost, NoRoomOnTheDiskKeepsTheFormOpenAndTheFileAsItWas) {
  EntryRig rig(OneRecordImage());
  const std::string before = rig.File();
  rig.dos.SetDiskFree(20);
  CatalogRecord record;
  bool modified = false;
  rig.screenLibrary.ShowScreen(rig.screen, 1, 1, kRecordScreen);
  rig.console.TypeText("Trop grand");
  rig.console.Type({keys::F4, Char('o'), keys::Enter, keys::Tab, keys::Esc, Char('o')});
  EXPECT_EQ(0, EditAndSaveRecord(rig.ctx, EntryNew, 0, record, &modified));
  EXPECT_EQ(0u, rig.console.KeysLeft());
  EXPECT_FALSE(modified);
  EXPECT_TRUE(Showed(rig, "Pas assez d'espace disque pour créer une nouvelle fiche."));
  EXPECT_EQ("Trop grand", RowText(rig.console.frames.at(rig.console.frames.size() - 3), 3, 17, 10));
  EXPECT_EQ(before, rig.File());
  EXPECT_TRUE(rig.Reopens());
  EXPECT_EQ((std::vector<std::string>{"Ancien:1"}), rig.Index());
}

TEST(NothingTypedIsLost, AtTheBlockLimitTheMessageShowsAndEveryRecordStays) {
  const std::string image = FullTable();
  EntryRig rig(image);
  ASSERT_EQ(kMaxBlocks, rig.catalog.blockCount);
  CatalogRecord record;
  bool modified = false;
  rig.screenLibrary.ShowScreen(rig.screen, 1, 1, kRecordScreen);
  rig.console.TypeText("Une de plus");
  rig.console.Type({keys::F4, Char('o'), keys::Enter, keys::F4, Char('o'), keys::Enter, keys::Esc, Char('o')});
  EXPECT_EQ(0, EditAndSaveRecord(rig.ctx, EntryNew, 0, record, &modified));
  EXPECT_EQ(0u, rig.console.KeysLeft());
  EXPECT_TRUE(Showed(rig, "Vous avez atteint la limite du nombre de fiches disponibles dans"));
  EXPECT_EQ(image, rig.File());
  EXPECT_EQ(static_cast<size_t>(kMaxBlocks), rig.Stored().size());
  EXPECT_TRUE(rig.Reopens());
}

TEST(ChangingARecord, StoresItUnderANewSlotAndReplacesItsKeywords) {
  CatalogRecord a = SampleRecord(1, 40);
  a.keywords = "A,\xFF" "B";
  CatalogRecord b = SampleRecord(2, 40);
  b.keywords = "B";
  EntryRig rig;
  ASSERT_EQ(StoreOk, rig.store.SaveRecord(a));
  rig.keywords.UpdateKeywordIndex("", a.keywords);
  ASSERT_EQ(StoreOk, rig.store.SaveRecord(b));
  rig.keywords.UpdateKeywordIndex("", b.keywords);
  rig.screenLibrary.ShowScreen(rig.screen, 1, 1, kRecordScreen);
  CatalogRecord record = a;
  ShowRecord(rig.tui, record);
  bool modified = false;
  rig.Tabs(5);  // to the keywords
  rig.console.Type(keys::CtrlHome);
  rig.console.TypeText("B, C et D");
  rig.console.Type({keys::F4, Char('o')});
  const int16_t slot = EditAndSaveRecord(rig.ctx, EntryChange, 1, record, &modified);
  EXPECT_EQ(0u, rig.console.KeysLeft());
  EXPECT_EQ(3, slot);  // the freed first block is too small for the longer record
  EXPECT_EQ(SlotFree, rig.catalog.Slot(1).state);
  const std::vector<CatalogRecord> stored = rig.Stored();
  ASSERT_EQ(2u, stored.size());
  EXPECT_EQ(b, stored[0]);
  EXPECT_EQ("B,\xFF" "C et D", stored[1].keywords);
  EXPECT_EQ(a.title, stored[1].title);
  EXPECT_EQ((std::vector<std::string>{"B:2", "C et D:1"}), rig.Index());
}

TEST(ChangingARecord, LeavingAfterAFailedSaveStoresTheOldVersionAgain) {
  EntryRig rig(OneRecordImage());
  CatalogRecord record = rig.Stored()[0];
  const CatalogRecord old = record;
  rig.screenLibrary.ShowScreen(rig.screen, 1, 1, kRecordScreen);
  ShowRecord(rig.tui, record);
  // Room for the old version, not for the longer new one.
  rig.dos.SetDiskFree(rig.catalog.Slot(1).blockSize + 2);
  bool modified = false;
  rig.console.TypeText(" bis");
  rig.console.Type({keys::F4, Char('o'), keys::Enter, keys::Esc, Char('o')});
  const int16_t slot = EditAndSaveRecord(rig.ctx, EntryChange, 1, record, &modified);
  EXPECT_EQ(0u, rig.console.KeysLeft());
  EXPECT_EQ(1, slot);
  EXPECT_FALSE(modified);
  EXPECT_EQ((std::vector<CatalogRecord>{old}), rig.Stored());
  EXPECT_TRUE(rig.Reopens());
  EXPECT_EQ((std::vector<std::string>{"Ancien:1"}), rig.Index());
}

TEST(ChangingARecord, GivesMinusOneWhenNeitherVersionCanBeStored) {
  EntryRig rig(OneRecordImage());
  CatalogRecord record = rig.Stored()[0];
  rig.screenLibrary.ShowScreen(rig.screen, 1, 1, kRecordScreen);
  ShowRecord(rig.tui, record);
  rig.dos.SetDiskFree(0);
  bool modified = false;
  rig.console.TypeText(" bis");
  rig.console.Type({keys::F4, Char('o'), keys::Enter, keys::Esc, Char('o')});
  EXPECT_EQ(-1, EditAndSaveRecord(rig.ctx, EntryChange, 1, record, &modified));
  EXPECT_EQ(0u, rig.console.KeysLeft());
  EXPECT_TRUE(rig.Stored().empty());
  EXPECT_TRUE(rig.Reopens());
  // The lost record's keywords leave the index with it.
  EXPECT_TRUE(rig.Index().empty());
}

// Freeing a block between others writes its prefix (write 1), then zeros
// over the record (write 2). A failed prefix keeps the old record in the
// table as in the file: the second F4 removes it, then stores. Failed zeros
// come after the record has left both: the second F4 only stores. Before,
// a failed prefix let the table drop a record the file kept, and the file
// ended with both versions.
TEST(ChangingARecord, AFailedRemovalShowsItsMessageAndTheNextF4TriesAgain) {
  for (int failedWrite : {1, 2}) {
    SCOPED_TRACE(failedWrite == 1 ? "the prefix fails" : "the zeros fail");
    CatalogRecord a = SampleRecord(1, 40);
    CatalogRecord b = SampleRecord(2, 40);
    EntryRig rig;
    ASSERT_EQ(StoreOk, rig.store.SaveRecord(a));
    ASSERT_EQ(StoreOk, rig.store.SaveRecord(b));
    rig.screenLibrary.ShowScreen(rig.screen, 1, 1, kRecordScreen);
    CatalogRecord record = a;
    ShowRecord(rig.tui, record);
    rig.faults.FailNth(IoKind::kWrite, failedWrite, dos::kWriteFault, false);
    bool modified = false;
    rig.console.TypeText("!");
    rig.console.Type({keys::F4, Char('o'), keys::Esc, keys::Enter, keys::F4, Char('o')});
    const int16_t slot = EditAndSaveRecord(rig.ctx, EntryChange, 1, record, &modified);
    EXPECT_EQ(0u, rig.console.KeysLeft());
    EXPECT_TRUE(Showed(rig, "Une erreur s'est produite pendant l'écriture du fichier."));
    EXPECT_EQ(3, slot);  // longer than the freed block
    const std::vector<CatalogRecord> stored = rig.Stored();
    ASSERT_EQ(2u, stored.size());
    EXPECT_EQ(b, stored[0]);
    EXPECT_EQ(a.title + "!", stored[1].title);
    EXPECT_EQ(2, rig.catalog.recordCount);
    EXPECT_EQ(SlotFree, rig.catalog.Slot(1).state);
    EXPECT_TRUE(rig.Reopens());
  }
}

}  // namespace
}  // namespace varnelle
