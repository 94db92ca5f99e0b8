/*
 * Checks the number helpers and the name splitting on their own, then the complete figures on
 * catalogues built in a StoreRig. The rig's disk sizes and an injected read error stand for what
 * the platform may answer. Expected texts include their leading blanks, so the alignment of the
 * numbers is tested along with their values.
 */
#include "info/information_figures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "info/grouped_number.h"
#include "support/catalog_fixture.h"
#include "text/cp437.h"

namespace varnelle {
namespace {

// The lengths 3, 6, 9 and 12 matter most: there a comma could wrongly come before the first digit.
TEST(GroupedNumber, CommasBetweenGroupsOfThree) {
  const std::vector<std::pair<int64_t, std::string>> cases{
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {120, "120"},
      {999999, "999,999"},
      {1000000, "1,000,000"},
      {1234567, "1,234,567"},
      {250000000000, "250,000,000,000"},
      {-1234, "-1,234"},
  };
  for (const auto& [n, text] : cases) EXPECT_EQ(text, GroupedNumber(n)) << n;
}

// Traced for 1 of 8: (200 + 8) / 16 = 13. For 1 of 201 it is 401 / 402, which integer division
// drops to 0.
TEST(RoundedPercent, HalvesGoUp) {
  EXPECT_EQ(100, RoundedPercent(120, 120));
  EXPECT_EQ(0, RoundedPercent(0, 120));
  EXPECT_EQ(13, RoundedPercent(1, 8));   // 12.5
  EXPECT_EQ(1, RoundedPercent(1, 200));  // 0.5
  EXPECT_EQ(0, RoundedPercent(1, 201));  // just under a half
  EXPECT_EQ(67, RoundedPercent(2, 3));   // 66.7
  // A file of several gigabytes still gives its share.
  EXPECT_EQ(50, RoundedPercent(2000000000, 4000000000));
}

TEST(SplitFullName, LongNamesBreakAfterTheLastBackslashOfTheFirstFifty) {
  // 60 characters: the last backslash among the first 50 is the 49th.
  const std::string dir = "C:\\LOGICIELS\\CATALOGUES\\ARCHIVES\\ANCIENS\\ANNEE89\\";
  const std::string name = dir + "ARCHIVE.KAT";
  // The two lengths are asserted first because the case only means something if the last backslash
  // falls within the first 50 characters.
  ASSERT_EQ(60u, name.size());
  ASSERT_EQ(49u, dir.size());
  auto [first, second] = SplitFullName(name);
  EXPECT_EQ(dir + "+", first);
  EXPECT_EQ("ARCHIVE.KAT", second);

  // Exactly 50 characters stay on one line.
  const std::string fifty = "C:\\" + std::string(38, 'A') + "\\TEST.KAT";
  ASSERT_EQ(50u, fifty.size());
  EXPECT_EQ(fifty, SplitFullName(fifty).first);
  EXPECT_EQ("", SplitFullName(fifty).second);

  // A backslash at place 51 is not among the first fifty.
  const std::string late = "C:\\" + std::string(47, 'B') + "\\" + "X.KAT";
  // The late backslash has index 50, just outside the part searched, so the cut falls back to the
  // one after the drive.
  EXPECT_EQ("C:\\+", SplitFullName(late).first);
  EXPECT_EQ(std::string(47, 'B') + "\\X.KAT", SplitFullName(late).second);
}

TEST(InformationFigures, EmptyCatalogue) {
  StoreRig rig;
  ASSERT_EQ(StoreOk, rig.Open(BuildCatalog({})));
  rig.memory.SetDiskSize(256 * 1024 * 1024);
  rig.memory.SetDiskFree(64 * 1024 * 1024);
  InformationFigures f = ComputeInformationFigures(*rig.catalog, rig.faults);
  EXPECT_EQ("C:\\CAT\\TEST.KAT", f.nameLine1);
  EXPECT_EQ("", f.nameLine2);
  EXPECT_EQ("268,435,456 octets au total sur le disque C:", f.diskTotal);
  // The total takes 11 characters and the free space 10, hence the single leading blank.
  EXPECT_EQ(" 67,108,864 octets disponibles sur le disque.", f.diskFree);
  EXPECT_EQ("0 fiches.", f.records);
  EXPECT_EQ("120 octets sur disque,", f.fileSize);
  // With no blocks the whole file is the header and block count, 120 bytes, and the record share
  // is 100%.
  EXPECT_EQ("120 octets.  (100%)", f.recordBytes);
  EXPECT_EQ("  0 octets.  (0%)", f.freeBytes);
}

// Blocks of both kinds alternate, so the sums must follow each slot's state and not its position.
TEST(InformationFigures, RecordsAndFreeBlocksShareTheFile) {
  StoreRig rig;
  ASSERT_EQ(StoreOk, rig.Open(BuildCatalog({{SlotRecord, 100, 1},
                                            {SlotFree, 50},
                                            {SlotRecord, 200, 2},
                                            {SlotFree, 30000},
                                            {SlotRecord, 30, 3},
                                            {SlotFree, 20}})));
  InformationFigures f = ComputeInformationFigures(*rig.catalog, rig.faults);
  EXPECT_EQ("3 fiches.", f.records);
  // 120 + 330 record bytes and 30070 free bytes in a file of 30520.
  EXPECT_EQ("30,520 octets sur disque,", f.fileSize);
  // 450 of 30,520 is 1.47%, rounded to 1; the free blocks' 98.53% goes up to 99.
  EXPECT_EQ("   450 octets.  (1%)", f.recordBytes);
  EXPECT_EQ("30,070 octets.  (99%)", f.freeBytes);
}

// A free space of 0 or less reads as a full disk. A total of 0 or less gives the message and
// leaves the free text empty, even with 1000 bytes reported free.
TEST(InformationFigures, DiskFiguresAsThePlatformGivesThem) {
  struct Case {
    int64_t size, free;
    std::string total, rest;
  };
  const std::vector<Case> cases{
      // A 250 GB disk shows its real size, past what 32 bits hold.
      {250000000000, 7500000000, "250,000,000,000 octets au total sur le disque C:",
       "  7,500,000,000 octets disponibles sur le disque."},
      {1440000, 0, "1,440,000 octets au total sur le disque C:", "Ce disque est plein !"},
      {1440000, -1, "1,440,000 octets au total sur le disque C:", "Ce disque est plein !"},
      {0, 1000, std::string("(impossible de déterminer la taille du disque)"_cp437), ""},
      {-1, -1, std::string("(impossible de déterminer la taille du disque)"_cp437), ""},
  };
  for (const Case& c : cases) {
    // A new rig for each case, so that no disk size carries over from the one before.
    StoreRig rig;
    ASSERT_EQ(StoreOk, rig.Open(BuildCatalog({})));
    rig.memory.SetDiskSize(c.size);
    rig.memory.SetDiskFree(c.free);
    InformationFigures f = ComputeInformationFigures(*rig.catalog, rig.faults);
    EXPECT_EQ(c.total, f.diskTotal) << c.size;
    EXPECT_EQ(c.rest, f.diskFree) << c.size << " " << c.free;
  }
}

TEST(InformationFigures, UnreadableFileSize) {
  StoreRig rig;
  ASSERT_EQ(StoreOk, rig.Open(BuildCatalog({{SlotRecord, 100, 1}, {SlotFree, 50}})));
  // Set after Open, so the catalogue is already loaded and its slots can still be added up: 120 +
  // 100 for records, 50 free.
  rig.faults.FailNth(IoKind::kFileSize, 1, dos::kInvalidHandle, true);
  InformationFigures f = ComputeInformationFigures(*rig.catalog, rig.faults);
  EXPECT_EQ("Erreur ! Impossible de lire la taille.", f.fileSize);
  // The file counts as empty: no share, and nothing to pad to.
  EXPECT_EQ("220 octets.", f.recordBytes);
  EXPECT_EQ("50 octets.", f.freeBytes);
}

TEST(InformationFigures, DriveLetterInUpperCase) {
  StoreRig rig;
  ASSERT_EQ(StoreOk, rig.Open(BuildCatalog({})));
  // Replaced after opening, so the lower-case letter reaches the figures directly. No disk size is
  // set here; the expected total is the one the rig starts with.
  rig.catalog->entry.directory = "c:\\cat\\";
  InformationFigures f = ComputeInformationFigures(*rig.catalog, rig.faults);
  EXPECT_EQ("268,435,456 octets au total sur le disque C:", f.diskTotal);
}

}  // namespace
}  // namespace varnelle
