// vkat on a disk that runs out of room (a file size limit, a full device, a
// missing folder): each command says so, and what it wrote before stays
// a sound catalogue.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/file_size_limit.h"
#include "support/vkat_rig.h"

namespace varnelle {
namespace {

namespace fs = std::filesystem;

constexpr char kDiskFull[] = "Pas assez d'espace disque pour créer une nouvelle fiche.\n";
// The header of an empty catalogue, and the block of a record titled "X".
constexpr rlim_t kEmptyCatalogue = 120;
constexpr rlim_t kBlockOfX = 23;

class VkatDiskTest : public VkatTest {
 protected:
  void CreateWith(const std::string& name, const std::vector<std::string>& titles) {
    ASSERT_EQ(0, Run({"create", Path(name)})) << err_;
    for (const std::string& title : titles) ASSERT_EQ(0, Run({"add", Path(name), "--title", title})) << err_;
  }
  std::string Listed(const std::string& name) {
    EXPECT_EQ(0, Run({"list", Path(name)})) << err_;
    return out_;
  }
};

TEST_F(VkatDiskTest, AnAddThatFindsNoRoomLeavesTheFileAsItWas) {
  CreateWith("A.KAT", {"X"});
  const std::string before = Bytes("A.KAT");
  {
    FileSizeLimit limit(before.size() + kBlockOfX - 1);
    EXPECT_EQ(1, Run({"add", Path("A.KAT"), "--title", "Y"}));
  }
  EXPECT_EQ(kDiskFull, err_);
  EXPECT_EQ("", out_);
  EXPECT_EQ(before, Bytes("A.KAT"));
}

// Opening for writing merges neighbouring free blocks on the disk: a write
// that fails there is told, and every record stays, wherever it stopped.
TEST_F(VkatDiskTest, AMergeThatFindsNoRoomIsToldAndLosesNothing) {
  CreateWith("A.KAT", {"Un", "Deux"});
  const std::string sound = Bytes("A.KAT");
  // Free blocks of 10 and 12 bytes at offset 144, between the two records.
  const std::string freeBlocks("\x07\x00\x02\0\0\0\0\0\0\0\x09\x00\x02\0\0\0\0\0\0\0\0\0", 22);
  std::string image = sound.substr(0, 144) + freeBlocks + sound.substr(144);
  image.replace(118, 2, std::string("\x04\x00", 2));
  Write("IN.CSV", "title\nTrois\n");
  const std::string writeError =
      "Une erreur s'esst produite pendant l'écriture. La fiche\nn'a pu être mise à jour sur le disque.\n";
  struct Case {
    rlim_t limit;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      // Before the lower count, before the merged block's prefix, within
      // the zeros that wipe the prefix it took in.
      {118, {"add", Path("A.KAT"), "--title", "Trois"}},
      {144, {"delete", Path("A.KAT"), "1"}},
      {150, {"import", Path("A.KAT"), "--format", "csv", Path("IN.CSV")}},
  };
  for (const Case& c : cases) {
    Write("A.KAT", image);
    {
      FileSizeLimit limit(c.limit);
      EXPECT_EQ(1, Run(c.args)) << c.limit;
    }
    EXPECT_EQ(writeError, err_) << c.limit;
    EXPECT_EQ("", out_) << c.limit;
    EXPECT_EQ("1\tUn\t\t\n3\tDeux\t\t\n", Listed("A.KAT")) << c.limit;
    EXPECT_EQ(0, Run({"check", Path("A.KAT")})) << out_;
  }
}

// The records saved before the disk filled stay, and the count says how
// many they are.
TEST_F(VkatDiskTest, AnImportStoppedByAFullDiskTellsHowManyItAdded) {
  Write("IN.CSV", "title\nX\nX\nX\n");
  struct Case {
    rlim_t room;  // for blocks, after the header
    std::string added;
    std::string listed;
  };
  const Case cases[] = {
      {kBlockOfX - 1, "0 fiche ajoutée.\n", ""},
      {kBlockOfX, "1 fiche ajoutée.\n", "1\tX\t\t\n"},
      {2 * kBlockOfX + 5, "2 fiches ajoutées.\n", "1\tX\t\t\n2\tX\t\t\n"},
  };
  for (const Case& c : cases) {
    fs::remove(Path("A.KAT"));
    CreateWith("A.KAT", {});
    {
      FileSizeLimit limit(kEmptyCatalogue + c.room);
      EXPECT_EQ(1, Run({"import", Path("A.KAT"), "--format", "csv", Path("IN.CSV")})) << c.added;
    }
    EXPECT_EQ(c.added, out_);
    EXPECT_EQ(kDiskFull, err_);
    EXPECT_EQ(c.listed, Listed("A.KAT"));
    EXPECT_EQ(0, Run({"check", Path("A.KAT")})) << out_;
  }
}

TEST_F(VkatDiskTest, ACreationThatFindsNoRoomLeavesNoFile) {
  const std::vector<std::string> made = {"create", Path("A.KAT")};
  {
    FileSizeLimit limit(kEmptyCatalogue - 1);
    EXPECT_EQ(1, Run(made));
  }
  EXPECT_EQ("Erreur disque pendant la création de \"A.KAT\".\nOpération annulée.\n", err_);
  EXPECT_FALSE(fs::exists(Path("A.KAT")));
  EXPECT_EQ(1, Run({"create", Path("NONE/A.KAT")}));
  EXPECT_EQ("Erreur disque pendant la création de \"A.KAT\".\nOpération annulée.\n", err_);
  EXPECT_FALSE(fs::exists(Path("NONE")));
}

// The copy stops where the disk is full and says how far it went; the
// damaged file is only read.
TEST_F(VkatDiskTest, ARepairThatFindsNoRoomTellsWhatItCopied) {
  CreateWith("D.KAT", {"X", "X"});
  const std::string damaged = Bytes("D.KAT");
  const std::string told =
      "Gardé : fiche à l'offset 120 (23 octets) : X\n"
      "Gardé : fiche à l'offset 143 (23 octets) : X\n";
  {
    FileSizeLimit limit(kEmptyCatalogue + kBlockOfX);
    EXPECT_EQ(1, Run({"repair", Path("D.KAT"), Path("N.KAT")}));
  }
  EXPECT_EQ(told, out_);
  EXPECT_EQ(std::string(kDiskFull) + "1 fiche(s) recopiée(s) avant l'erreur.\n", err_);
  EXPECT_EQ("1\tX\t\t\n", Listed("N.KAT"));
  {
    FileSizeLimit limit(kEmptyCatalogue - 1);
    EXPECT_EQ(1, Run({"repair", Path("D.KAT"), Path("M.KAT")}));
  }
  EXPECT_EQ(told, out_);
  EXPECT_EQ("Erreur disque pendant la création de \"M.KAT\".\n", err_);
  EXPECT_FALSE(fs::exists(Path("M.KAT")));
  EXPECT_EQ(1, Run({"repair", Path("D.KAT"), Path("NONE/M.KAT")}));
  EXPECT_EQ("Erreur disque pendant la création de \"M.KAT\".\n", err_);
  fs::create_directory(Path("SUB"));
  EXPECT_EQ(1, Run({"repair", Path("D.KAT"), Path("SUB")}));
  EXPECT_EQ("\"SUB\" est un répertoire.\n", err_);
  EXPECT_EQ(damaged, Bytes("D.KAT"));
}

// An output file that cannot be written whole is a failure, named.
TEST_F(VkatDiskTest, AnOutputFileThatCannotBeWrittenIsAFailure) {
  CreateWith("A.KAT", {"X"});
  for (const std::string& output : {std::string("/dev/full"), Path("NONE/OUT")}) {
    const std::vector<std::vector<std::string>> commands = {
        {"export", Path("A.KAT"), "--format", "csv", "-o", output},
        {"export", Path("A.KAT"), "--format", "json", "-o", output},
        {"report", Path("A.KAT"), "--kind", "complet", "-o", output},
    };
    for (const auto& args : commands) {
      EXPECT_EQ(1, Run(args)) << args[0] << " " << output;
      EXPECT_EQ("Impossible d'écrire le fichier " + output + ".\n", err_);
      EXPECT_EQ("", out_);
    }
  }
  FileSizeLimit limit(10);
  EXPECT_EQ(1, Run({"export", Path("A.KAT"), "--format", "csv", "-o", Path("OUT")}));
  EXPECT_EQ("Impossible d'écrire le fichier " + Path("OUT") + ".\n", err_);
}

}  // namespace
}  // namespace varnelle
