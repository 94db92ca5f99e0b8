// vkat repair on damaged files: the copy is a sound catalogue holding the
// records the damage left, and the damaged file is never touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/vkat_rig.h"

namespace varnelle {
namespace {

class RepairTest : public VkatTest {
 protected:
  // Five records of which the third is deleted; its block stays free.
  void Fill() {
    ASSERT_EQ(0, Run({"create", Path("A.KAT"), "--description", "Ma collection"})) << err_;
    for (std::string title : {"Un", "Deux", "Trois", "Quatre", "Cinq"}) {
      ASSERT_EQ(0, Run({"add", Path("A.KAT"), "--title", title, "--keywords", "jeux, été", "--reference",
                        "Trimestra n°4"}))
          << err_;
    }
    ASSERT_EQ(0, Run({"delete", Path("A.KAT"), "3"})) << err_;
  }
  std::string Titles(const std::string& name) {
    EXPECT_EQ(0, Run({"list", Path(name)})) << err_;
    std::string titles;
    for (size_t at = 0; at < out_.size(); at = out_.find('\n', at) + 1) {
      const size_t tab = out_.find('\t', at) + 1;
      titles += (titles.empty() ? "" : " ") + out_.substr(tab, out_.find('\t', tab) - tab);
    }
    return titles;
  }
};

TEST_F(RepairTest, DamagedFilesGiveSoundCopiesOfWhatIsLeft) {
  Fill();
  const std::string sound = Bytes("A.KAT");
  // Blocks: 120 "Un", 155 "Deux", 192 free, 230 "Quatre", 269 "Cinq" to 306.
  struct Case {
    std::string what;
    size_t at;
    std::string bytes;  // written over the file at at; empty: the file cut at at
    std::string titles;
  };
  const Case cases[] = {
      {"sound", 0, "C", "Un Deux Quatre Cinq"},
      {"torn prefix of the second block", 155, "\xFF\xFF\xFF", "Un Quatre Cinq"},
      {"count past the end", 118, std::string("\x40\x00", 2), "Un Deux Quatre Cinq"},
      {"bad state byte", 157, "\x07", "Un Quatre Cinq"},
      {"garbled free block", 200, "xxxx", "Un Deux Quatre Cinq"},
      {"header lost", 0, std::string(40, '?'), "Un Deux Quatre Cinq"},
      {"torn last block", 290, "", "Un Deux Quatre"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string damaged = sound;
    if (c.bytes.empty()) damaged.resize(c.at);
    else damaged.replace(c.at, c.bytes.size(), c.bytes);
    Write("D.KAT", damaged);
    std::filesystem::remove(Path("N.KAT"));
    ASSERT_EQ(0, Run({"repair", Path("D.KAT"), Path("N.KAT")})) << err_;
    EXPECT_EQ(damaged, Bytes("D.KAT")) << "the damaged file was written";
    ASSERT_EQ(0, Run({"check", Path("N.KAT")})) << out_;
    EXPECT_EQ(c.titles, Titles("N.KAT"));
  }
}

TEST_F(RepairTest, TellsWhatItKeptAndLostByOffset) {
  Fill();
  std::string damaged = Bytes("A.KAT");
  damaged.replace(155, 3, "\xFF\xFF\xFF");
  Write("D.KAT", damaged);
  ASSERT_EQ(0, Run({"repair", Path("D.KAT"), Path("N.KAT")})) << err_;
  EXPECT_EQ(
      "Gardé : fiche à l'offset 120 (35 octets) : Un\n"
      "Perdu : offset 155 à 229 (75 octets).\n"
      "Gardé : fiche à l'offset 230 (39 octets) : Quatre\n"
      "Gardé : fiche à l'offset 269 (37 octets) : Cinq\n"
      "3 fiche(s) recopiée(s) dans \"N.KAT\", 75 octet(s) perdu(s).\n",
      out_);
  ASSERT_EQ(0, Run({"check", Path("N.KAT")}));
  EXPECT_NE(std::string::npos, out_.find("Description : Ma collection\n")) << out_;
  // The copy goes to a new file only.
  EXPECT_EQ(1, Run({"repair", Path("D.KAT"), Path("N.KAT")}));
  EXPECT_EQ("Le fichier \"N.KAT\" existe déjà : la copie se fait dans un nouveau fichier.\n", err_);
  // A dangling link is a name taken too, and nothing is written through it.
  std::filesystem::create_symlink(Path("AILLEURS.KAT"), Path("LIEN.KAT"));
  EXPECT_EQ(1, Run({"repair", Path("D.KAT"), Path("LIEN.KAT")}));
  EXPECT_EQ("Le fichier \"LIEN.KAT\" existe déjà : la copie se fait dans un nouveau fichier.\n", err_);
  EXPECT_FALSE(std::filesystem::exists(Path("AILLEURS.KAT")));
  EXPECT_EQ(1, Run({"repair", Path("NONE.KAT"), Path("M.KAT")}));
  EXPECT_EQ("Le fichier \"NONE.KAT\" est introuvable.\n", err_);
  EXPECT_FALSE(std::filesystem::exists(Path("M.KAT")));
}

// No catalogue is larger than 2500 blocks of 32768 bytes after its header:
// what lies beyond is told lost without being read.
TEST_F(RepairTest, BytesBeyondTheLargestCatalogueAreLost) {
  ASSERT_EQ(0, Run({"create", Path("A.KAT")})) << err_;
  ASSERT_EQ(0, Run({"add", Path("A.KAT"), "--title", "X"})) << err_;
  constexpr uint32_t kLargest = 120 + 2500 * 32768;
  constexpr uint32_t kBeyond = 10;
  {
    // The record, then free blocks of zeros, written sparsely, up to the
    // largest size.
    std::ofstream out(Path("D.KAT"), std::ios::binary);
    out << Bytes("A.KAT");
    for (uint32_t at = static_cast<uint32_t>(Bytes("A.KAT").size()); at < kLargest; at += 32768) {
      const uint32_t size = std::min<uint32_t>(32768, kLargest - at) - 3;
      const char prefix[] = {static_cast<char>(size & 0xFF), static_cast<char>(size >> 8), 2};
      out.seekp(at);
      out.write(prefix, sizeof prefix);
    }
  }
  std::filesystem::resize_file(Path("D.KAT"), kLargest + kBeyond);
  ASSERT_EQ(0, Run({"repair", Path("D.KAT"), Path("N.KAT")})) << err_;
  EXPECT_EQ(
      "Gardé : fiche à l'offset 120 (23 octets) : X\n"
      "Perdu : offset 81920120 à 81920129 (10 octets), au-delà de la taille d'un catalogue.\n"
      "1 fiche(s) recopiée(s) dans \"N.KAT\", 10 octet(s) perdu(s).\n",
      out_);
  EXPECT_EQ("X", Titles("N.KAT"));
}

}  // namespace
}  // namespace varnelle
