#include "catalog/catalog_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/header_text.h"
#include "catalog/record.h"
#include "support/memory_dos_files.h"
#include "text/cp437.h"

namespace varnelle {
namespace {

constexpr const char* kFile = "C:\\CAT\\CHECK.KAT";

std::string Word(uint32_t n) { return {static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF)}; }

std::string Header(uint32_t count) { return BuildHeaderText("Varnelle", "Mes jeux") + Word(count); }

std::string Block(uint8_t state, const std::string& data) {
  return Word(static_cast<uint32_t>(data.size())) + static_cast<char>(state) + data;
}

std::string RecordBlock(const std::string& title) {
  CatalogRecord r;
  r.title = title;
  return Block(SlotRecord, EncodeRecord(r));
}

std::string FreeBlock(uint32_t size) { return Block(SlotFree, std::string(size - 3, '\0')); }

struct Checked {
  DosStatus status;
  CatalogCheck check;
};

Checked Check(const std::string& image) {
  MemoryDosFiles dos;
  dos.SetFile(kFile, image);
  FileHandle file = -1;
  EXPECT_EQ(dos.Open(kFile, OpenMode::kRead, &file), dos::kOk);
  Checked out;
  out.status = CheckCatalogFile(dos, file, &out.check);
  dos.Close(file);
  EXPECT_EQ(dos.FileBytes(kFile), image) << "the check changed the file";
  return out;
}

TEST(CatalogCheck, SoundFilesReportHeaderAndBlocks) {
  Checked empty = Check(Header(0));
  EXPECT_EQ(empty.status, dos::kOk);
  EXPECT_TRUE(empty.check.Sound());
  EXPECT_EQ(empty.check.headerLines, (std::array<std::string, 3>{"CATALOGUE DE VARNELLE", "Varnelle", "Mes jeux"}));
  EXPECT_TRUE(empty.check.blocks.empty());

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

TEST(CatalogCheck, ReportsEachKindOfDamage) {
  const std::string rec = RecordBlock("Jeu de dames");
  std::string badTitle = Block(SlotRecord, EncodeRecord(CatalogRecord{}));
  badTitle[5] = 40;  // the title claims more bytes than the record holds
  std::string notCatalogue = Header(0);
  notCatalogue[2] = 'X';
  struct Case {
    const char* what;
    std::string image;
    std::string problem;  // a piece of one of the problems (UTF-8)
    size_t blocks;
    size_t problems = 1;
  };
  const Case cases[] = {
      {"count too high", Header(2) + rec, "se termine après 1 bloc(s) entier(s) sur 2", 1},
      {"count too low", Header(1) + rec + rec, "1 bloc(s) après les 1 annoncés", 2},
      {"truncated block", Header(1) + rec.substr(0, rec.size() - 4), "tronqué, " + std::to_string(rec.size()), 1, 2},
      {"truncated prefix", Header(1) + rec + "\x05", "après la chaîne : tronqué, 1 octet", 1},
      {"bad state", Header(2) + Block(7, "abc") + rec, "état 7 inconnu", 1},
      {"oversize record", Header(1) + Block(SlotRecord, std::string(740, '\0')), "fiche trop longue, 740", 1},
      {"undecodable record", Header(1) + badTitle, "fiche illisible", 1},
      {"adjacent free", Header(3) + FreeBlock(100) + FreeBlock(200) + rec, "300 octets ensemble", 3},
      {"not a catalogue", notCatalogue, "En-tête non reconnu", 0},
      {"too short", Header(0).substr(0, 119), "trop court", 0},
      {"count beyond the table", Header(2501), "2500 au plus", 0, 2},
  };
  for (const Case& c : cases) {
    Checked out = Check(c.image);
    EXPECT_EQ(out.status, dos::kOk) << c.what;
    EXPECT_EQ(out.check.blocks.size(), c.blocks) << c.what;
    std::string all;
    for (const std::string& p : out.check.problems) all += Cp437ToUtf8(p) + "\n";
    EXPECT_NE(all.find(c.problem), std::string::npos) << c.what << ": " << all;
    EXPECT_EQ(out.check.problems.size(), c.problems) << c.what << ": " << all;
  }
  // The walk stops after as many blocks as a catalogue can hold.
  std::string many = Header(2500);
  for (int i = 0; i < 2501; ++i) many += Block(SlotFree, "");
  Checked tooMany = Check(many);
  EXPECT_EQ(tooMany.check.blocks.size(), 2500u);
  ASSERT_FALSE(tooMany.check.problems.empty());
  EXPECT_NE(Cp437ToUtf8(tooMany.check.problems.back()).find("Plus de 2500 blocs"), std::string::npos);

  // Free neighbours that together reach the largest free block are allowed.
  EXPECT_TRUE(Check(Header(2) + FreeBlock(16384) + FreeBlock(16384)).check.Sound());
}

}  // namespace
}  // namespace varnelle
