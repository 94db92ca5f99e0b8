// vkat on files and folders that their permission bits close, run in a
// child process that the bits bind whoever runs the test, root included.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/vkat_rig.h"

namespace varnelle {
namespace {

namespace fs = std::filesystem;

class VkatPermissionsTest : public VkatTest {
 protected:
  void SetUp() override {
    VkatTest::SetUp();
    ASSERT_EQ(0, Run({"create", Path("A.KAT")})) << err_;
    ASSERT_EQ(0, Run({"add", Path("A.KAT"), "--title", "Un"})) << err_;
    Write("IN.CSV", "title\nDeux\n");
  }
  void TearDown() override {
    fs::permissions(dir_, fs::perms::owner_all);
    VkatTest::TearDown();
  }
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string out;
    std::string err;
  };
  void Expect(const Case& c) {
    int code = -1;
    ASSERT_TRUE(RunBoundByPermissions(c.args, &code)) << c.args[0];
    EXPECT_EQ(c.code, code) << c.args[0];
    EXPECT_EQ(c.out, out_) << c.args[0];
    EXPECT_EQ(c.err, err_) << c.args[0];
  }
};

// A catalogue the user may not write is read as usual and never changed.
TEST_F(VkatPermissionsTest, AReadOnlyCatalogueIsReadButNeverChanged) {
  fs::permissions(Path("A.KAT"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string before = Bytes("A.KAT");
  const std::string readOnly = "Le fichier \"A.KAT\" est en lecture seule : il n'a pas été modifié.\n";
  const Case cases[] = {
      {{"add", Path("A.KAT"), "--title", "Deux"}, 1, "", readOnly},
      {{"delete", Path("A.KAT"), "1"}, 1, "", readOnly},
      {{"import", Path("A.KAT"), "--format", "csv", Path("IN.CSV")}, 1, "", readOnly},
      {{"list", Path("A.KAT")}, 0, "1\tUn\t\t\n", ""},
      {{"search", Path("A.KAT"), "un", "-c"}, 0, "1\n", ""},
  };
  for (const Case& c : cases) Expect(c);
  EXPECT_EQ(before, Bytes("A.KAT"));
}

// A file the user may not read, or that lies in a folder he may not enter,
// is said to be closed to him, not missing; nothing is written for it nor
// in its place.
TEST_F(VkatPermissionsTest, AFileThatCannotBeReadIsRefused) {
  const std::string before = Bytes("A.KAT");
  const std::string refused = "Le fichier \"A.KAT\" ne peut être lu : accès refusé.\n";
  const Case cases[] = {
      {{"add", Path("A.KAT"), "--title", "Deux"}, 1, "", refused},
      {{"check", Path("A.KAT")}, 1, "", refused},
      {{"list", Path("A.KAT")}, 1, "", refused},
      {{"repair", Path("A.KAT"), Path("N.KAT")}, 1, "", refused},
  };
  fs::permissions(Path("A.KAT"), fs::perms::none);
  for (const Case& c : cases) Expect(c);
  fs::permissions(Path("A.KAT"), fs::perms::owner_all);
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_write);
  for (const Case& c : cases) Expect(c);
  fs::permissions(dir_, fs::perms::owner_all);
  EXPECT_FALSE(fs::exists(Path("N.KAT")));
  EXPECT_EQ(before, Bytes("A.KAT"));
  // A file that is not there is still missing.
  Expect({{"list", Path("Z.KAT")}, 1, "", "Le fichier \"Z.KAT\" est introuvable.\n"});

  ASSERT_EQ(0, Run({"create", Path("B.KAT")})) << err_;
  fs::permissions(Path("IN.CSV"), fs::perms::none);
  Expect({{"import", Path("B.KAT"), "--format", "csv", Path("IN.CSV")}, 1, "",
          "Le fichier " + Path("IN.CSV") + " est introuvable ou illisible.\n"});
}

// In a folder the user may not write, nothing is created.
TEST_F(VkatPermissionsTest, AFolderThatCannotBeWrittenGetsNoFile) {
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  const Case cases[] = {
      {{"create", Path("C.KAT")}, 1, "", "Erreur disque pendant la création de \"C.KAT\".\nOpération annulée.\n"},
      {{"repair", Path("A.KAT"), Path("N.KAT")}, 1, "Gardé : fiche à l'offset 120 (24 octets) : Un\n",
       "Erreur disque pendant la création de \"N.KAT\".\n"},
      {{"export", Path("A.KAT"), "--format", "csv", "-o", Path("O.CSV")}, 1, "",
       "Impossible d'écrire le fichier " + Path("O.CSV") + ".\n"},
  };
  for (const Case& c : cases) Expect(c);
  fs::permissions(dir_, fs::perms::owner_all);
  EXPECT_EQ((std::vector<fs::path>{dir_ / "A.KAT", dir_ / "IN.CSV"}),
            std::vector<fs::path>(fs::directory_iterator(dir_), fs::directory_iterator()));
}

}  // namespace
}  // namespace varnelle
