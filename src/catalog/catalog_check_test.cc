/*
 * Builds catalogue images byte by byte and checks them from memory, through a layer that can make
 * a chosen file call fail. The helpers put together header, count and blocks; Check runs one image
 * and also verifies that its bytes are unchanged afterwards. The tests cover sound files, files
 * that opening refuses, failed reads, and the tidying that must not count as damage. Expected
 * texts are UTF-8, so the messages are converted from code page 437 before the search.
 */
#include "catalog/catalog_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/header_text.h"
#include "catalog/record.h"
#include "platform/fault_injecting_dos_files.h"
#include "support/memory_dos_files.h"
#include "text/cp437.h"

namespace varnelle {
namespace {

constexpr const char* kFile = "C:\\CAT\\CHECK.KAT";

// Low byte first, as the file stores its counts and lengths: 2501 becomes C5 09.
std::string Word(uint32_t n) { return {static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF)}; }

// The text has to fill exactly 118 bytes, so that the count ends at 120, where the first block
// starts.
std::string Header(uint32_t count) { return BuildHeaderText("Varnelle", "Mes jeux") + Word(count); }

// The length word counts the data alone, while the sizes the check reports include the three
// prefix bytes.
std::string Block(uint8_t state, const std::string& data) {
  return Word(static_cast<uint32_t>(data.size())) + static_cast<char>(state) + data;
}

std::string RecordBlock(const std::string& title) {
  CatalogRecord r;
  r.title = title;
  return Block(SlotRecord, EncodeRecord(r));
}

// Takes the size of the whole block: 100 gives 97 data bytes. The size must be at least 3, as the
// subtraction is unsigned.
std::string FreeBlock(uint32_t size) { return Block(SlotFree, std::string(size - 3, '\0')); }

// The status says whether the file could be read, the check what was found in it; a damaged file
// still has status kOk.
struct Checked {
  DosStatus status;
  CatalogCheck check;
};

// Checks the image; failNth > 0 fails that call of the kind with a read fault.
Checked Check(const std::string& image, IoKind failKind = IoKind::kAny, int failNth = 0) {
  MemoryDosFiles memory;
  memory.SetFile(kFile, image);
  FaultInjectingDosFiles dos(memory);
  FileHandle file = -1;
  EXPECT_EQ(dos.Open(kFile, OpenMode::kRead, &file), dos::kOk);
  // Set only after the open, so that the fault falls on a call of the check itself.
  if (failNth > 0) dos.FailNth(failKind, failNth, dos::kReadFault, false);
  Checked out;
  out.status = CheckCatalogFile(dos, file, &out.check);
  dos.Close(file);
  EXPECT_EQ(memory.FileBytes(kFile), image) << "the check changed the file";
  return out;
}

TEST(CatalogCheck, SoundFilesReportHeaderAndBlocks) {
  Checked empty = Check(Header(0));
  EXPECT_EQ(empty.status, dos::kOk);
  EXPECT_TRUE(empty.check.Sound());
  EXPECT_EQ(empty.check.headerLines, (std::array<std::string, 3>{"CATALOGUE DE VARNELLE", "Varnelle", "Mes jeux"}));
  EXPECT_TRUE(empty.check.blocks.empty());

  // The second record is taken out of its block and wrapped again below, so that the new length
  // word covers the slack bytes too.
  const std::string first = RecordBlock("Jeu de dames"), second = RecordBlock("Tableur");
  // The last record block carries two slack bytes.
  Checked three = Check(Header(3) + first + FreeBlock(100) + Block(SlotRecord, second.substr(3) + std::string(2, '\0')));
  EXPECT_TRUE(three.check.Sound()) << (three.check.problems.empty() ? "" : three.check.problems[0]);
  ASSERT_EQ(three.check.blocks.size(), 3u);
  EXPECT_EQ(three.check.storedCount, 3);
  EXPECT_EQ(three.check.blocks[0].offset, 120u);
  EXPECT_EQ(three.check.blocks[1].offset, 120u + first.size());
  EXPECT_EQ(three.check.blocks[1].size, 100u);
  EXPECT_EQ(three.check.blocks[1].state, SlotFree);
  EXPECT_EQ(three.check.blocks[2].size, second.size() + 2);
  EXPECT_EQ(three.check.fileSize, 120u + first.size() + 100 + second.size() + 2);
}

TEST(CatalogCheck, ReportsWhyOpeningRefusesTheFile) {
  const std::string rec = RecordBlock("Jeu de dames");
  std::string badTitle = Block(SlotRecord, EncodeRecord(CatalogRecord{}));
  // Index 5 is the third data byte, after the three of the prefix. Length and state stay valid, so
  // only the decoding of the record can refuse this block.
  badTitle[5] = 40;  // the title claims more bytes than the record holds
  std::string notCatalogue = Header(0);
  notCatalogue[2] = 'X';
  struct Case {
    const char* what;
    std::string image;
    StoreStatus verdict;
    std::string problem;  // a piece of one of the problems (UTF-8)
    size_t blocks;
  };
  // Several images sit one step past a limit: 740 data bytes against 739, 119 file bytes against
  // 120, 2501 blocks against 2500, and 65533 + 3 = 65536 against 65535. That last block needs no
  // data, because its size is tested before it is compared with what the file holds.
  const Case cases[] = {
      {"count too high", Header(2) + rec, ErrRead, "se termine après 1 bloc(s) entier(s) sur 2", 1},
      {"truncated block", Header(1) + rec.substr(0, rec.size() - 4), ErrRead,
       "tronqué, " + std::to_string(rec.size()) + " octets annoncés", 0},
      {"truncated prefix", Header(2) + rec + "\x05", ErrRead, "tronqué, 1 octet(s) seulement", 1},
      {"bad state", Header(2) + Block(7, "abc") + rec, ErrDamaged, "état 7 inconnu", 0},
      {"oversize record", Header(1) + Block(SlotRecord, std::string(740, '\0')), ErrDamaged, "fiche trop longue, 740", 0},
      {"undecodable record", Header(1) + badTitle, ErrDamaged, "fiche illisible", 0},
      {"not a catalogue", notCatalogue, ErrDamaged, "En-tête non reconnu", 0},
      {"too short", Header(0).substr(0, 119), ErrDamaged, "trop court", 0},
      {"count beyond the table", Header(2501), ErrDamaged, "2500 au plus", 0},
      {"block beyond a slot", Header(2) + rec + Word(65533) + static_cast<char>(SlotFree), ErrDamaged,
       "Bloc 2 (offset " + std::to_string(120 + rec.size()) + ") : 65536 octets, plus qu'un bloc", 1},
  };
  for (const Case& c : cases) {
    Checked out = Check(c.image);
    EXPECT_EQ(out.status, dos::kOk) << c.what;
    EXPECT_EQ(out.check.verdict, c.verdict) << c.what;
    EXPECT_FALSE(out.check.Sound()) << c.what;
    EXPECT_EQ(out.check.blocks.size(), c.blocks) << c.what;
    // A cut file can give two sentences, so the expected piece is looked for in all of them
    // together.
    std::string all;
    for (const std::string& p : out.check.problems) all += Cp437ToUtf8(p) + "\n";
    EXPECT_NE(all.find(c.problem), std::string::npos) << c.what << ": " << all;
  }
}

// A read that fails anywhere stops the check with its status.
TEST(CatalogCheck, GivesTheStatusOfAFailedRead) {
  const std::string rec = RecordBlock("Jeu de dames");
  // Reads: the start, the header, then a prefix and the data of each block.
  const std::string counted = Header(2) + rec + rec, oneMore = Header(1) + rec + rec;
  // The image is held by reference, so the strings above must outlive the table.
  struct Case {
    const char* what;
    const std::string& image;
    IoKind kind;
    int nth;
  };
  // In the first image, reads 3 and 4 are the first block and reads 5 and 6 the second. In the
  // other, 5 and 6 are the trial run over the extra block, and 7 and 8 read it again to take it
  // back.
  const Case cases[] = {
      {"file size", counted, IoKind::kFileSize, 1},
      {"seek to the start", counted, IoKind::kSeek, 1},
      {"the start", counted, IoKind::kRead, 1},
      {"the header", counted, IoKind::kRead, 2},
      {"a counted prefix", counted, IoKind::kRead, 5},
      {"a counted record", counted, IoKind::kRead, 6},
      {"the trial over the block after the count", oneMore, IoKind::kRead, 5},
      {"taking that block back", oneMore, IoKind::kRead, 8},
  };
  for (const Case& c : cases) {
    // Without the fault the image must be sound, so that the status below can come only from the
    // injected failure.
    ASSERT_TRUE(Check(c.image).check.Sound()) << c.what;
    EXPECT_EQ(Check(c.image, c.kind, c.nth).status, dos::kReadFault) << c.what;
  }
}

// What opening mends or leaves out is information, not damage.
TEST(CatalogCheck, TellsTidyingFromDamage) {
  const std::string rec = RecordBlock("Jeu de dames");
  struct Case {
    const char* what;
    std::string image;
    std::string note;  // a piece of one of the notes (UTF-8)
    size_t blocks;
  };
  // A merged block is still listed, hence 3 blocks in the first case. The stray byte of the last
  // case is too short for a prefix, so it is left out and adds no block.
  const Case cases[] = {
      {"free neighbours", Header(3) + FreeBlock(100) + FreeBlock(200) + rec, "300 octets ensemble", 3},
      {"blocks after the count", Header(1) + rec + rec, "1 bloc(s) entier(s) après les 1 annoncés", 2},
      {"bytes after the chain", Header(1) + rec + "\x05", "1 octet(s) après la chaîne", 1},
  };
  for (const Case& c : cases) {
    Checked out = Check(c.image);
    EXPECT_TRUE(out.check.Sound()) << c.what;
    EXPECT_TRUE(out.check.problems.empty()) << c.what;
    EXPECT_EQ(out.check.blocks.size(), c.blocks) << c.what;
    std::string all;
    for (const std::string& n : out.check.notes) all += Cp437ToUtf8(n) + "\n";
    EXPECT_NE(all.find(c.note), std::string::npos) << c.what << ": " << all;
  }
  // Free neighbours that together pass the largest free block stay apart.
  Checked apart = Check(Header(2) + FreeBlock(16384) + FreeBlock(16385));
  // 16384 + 16385 = 32769, one byte over the merge limit of 32768.
  EXPECT_TRUE(apart.check.Sound());
  EXPECT_TRUE(apart.check.notes.empty());
}

}  // namespace
}  // namespace varnelle
