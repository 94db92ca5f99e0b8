/*
 * Drives the create dialog from the keyboard side: a test queues the keys first, runs the command
 * until it returns, then looks at what it left. The rig's console keeps one screen per key read,
 * so frame i shows what the user saw when key i was awaited. Results are checked in three places:
 * those frames, the files in the scratch directory and the catalogue state. A script must end with
 * a key that closes the dialog, either Esc or an F4 that succeeds.
 */
#include "chooser/create_catalog_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalog/header_text.h"
#include "chooser/choose_catalog_file.h"
#include "support/host_context_rig.h"
#include "text/cp437.h"
#include "tui/palette.h"

namespace varnelle {
namespace {

void TypeText(HostContextRig& rig, std::string_view cp437) {
  for (char c : cp437) rig.console.Type(KeyForCharacter(static_cast<uint8_t>(c)));
}

// Replaces the path with typed, then the description, then F4.
void TypeCreation(HostContextRig& rig, std::string_view typed, std::string_view description) {
  // The field opens with a directory in it and the cursor at its end, so this key empties it
  // before the typing starts.
  rig.console.Type(keys::CtrlHome);
  TypeText(rig, typed);
  rig.console.Type(keys::Tab);
  TypeText(rig, description);
  // F4 also ends the description field, so the script need not go through the bar.
  rig.console.Type(keys::F4);
}

// The two lines of the message box shown at the last key read.
std::string BoxLines(const Screen& screen) { return RowText(screen, 12) + "|" + RowText(screen, 13); }

bool Shows(const Screen& screen, std::string_view text) { return BoxLines(screen).find(text) != std::string::npos; }

struct CreateCase {
  const char* name;
  std::string typed;  // "@" stands for the scratch directory
  std::string line1, line2;  // the message (UTF-8), or empty when the catalogue is created
};
// GoogleTest finds this overload when it prints a parameter, so a failure shows the case's name
// instead of raw bytes.
void PrintTo(const CreateCase& c, std::ostream* os) { *os << c.name; }

class CreateDialog : public ::testing::TestWithParam<CreateCase> {};

TEST_P(CreateDialog, CreatesOrSaysWhyNot) {
  const CreateCase& c = GetParam();
  HostContextRig rig;
  // Put there in every case, so that each refusal can be checked to leave its bytes alone.
  rig.scratch.Put("EXISTE.KAT", EmptyCatalogImage("Ancien"));
  std::string typed = c.typed;
  if (typed[0] == '@') typed = rig.DosRoot() + typed.substr(1);
  TypeCreation(rig, typed, "Mes jeux");
  const bool refused = !c.line1.empty();
  // A refusal keeps the dialog open: Space closes the message, and Esc is then needed to leave.
  if (refused) rig.console.Type({keys::Space, keys::Esc});

  EXPECT_EQ(CreateCatalogCommand(rig.ctx), AfterCommand::kRedrawMenu);

  if (refused) {
    // The last frame belongs to Esc, the one before it to Space, which was read while the message
    // was up.
    const Screen& message = rig.console.frames.at(rig.console.frames.size() - 2);
    EXPECT_TRUE(Shows(message, c.line1)) << BoxLines(message);
    EXPECT_TRUE(Shows(message, c.line2)) << BoxLines(message);
    EXPECT_EQ(message.Attr(12, 40), rig.palette.MainColours[ColourMessageBox]);
    EXPECT_FALSE(rig.catalog.catalogOpen);
    EXPECT_EQ(rig.scratch.Get("EXISTE.KAT"), EmptyCatalogImage("Ancien"));
    EXPECT_FALSE(rig.scratch.Exists("TEST.KAT"));
    return;
  }
  EXPECT_TRUE(rig.catalog.catalogOpen);
  EXPECT_EQ(rig.catalog.entry.directory, rig.DosRoot() + "\\");
  EXPECT_EQ(rig.catalog.entry.extension, ".KAT");
  EXPECT_EQ(rig.catalog.entry.description, "Mes jeux");
  const std::string file = rig.catalog.entry.name + ".KAT";
  EXPECT_EQ(rig.scratch.Get(file), EmptyCatalogImage("Mes jeux"));
  // The size is pinned as a number too, so a change in EmptyCatalogImage cannot pass unnoticed.
  EXPECT_EQ(rig.scratch.Get(file).size(), 120u);
}

// DirectoryOnly and TwoDots fail the name check, and Existing the look for the file: existe.doc is
// refused because it is EXISTE.KAT that gets looked for. DriveNotReady and MissingDirectory have
// valid names, so they fail only when the file is created.
INSTANTIATE_TEST_SUITE_P(
    Paths, CreateDialog,
    ::testing::Values(
        CreateCase{"ExtensionReplaced", "@\\TEST.DOC", "", ""},
        CreateCase{"LowerCaseRelative", "test", "", ""},
        CreateCase{"DriveNotReady", "A:\\CATA\\TEST.DOC", "Erreur disque pendant la création de \"TEST.KAT.\"",
                   "Opération annulée."},
        CreateCase{"Existing", "@\\existe.doc", "Ce fichier existe déjà ! Veuillez",
                   "entrer un nom différent."},
        CreateCase{"DirectoryOnly", "@\\CATA\\", "Nom de fichier incorrect. Veuillez", "recommencer."},
        CreateCase{"TwoDots", "@\\A.B.C", "Nom de fichier incorrect. Veuillez", "recommencer."},
        CreateCase{"MissingDirectory", "@\\ABSENT\\TEST", "Erreur disque pendant la création de \"TEST.KAT.\"",
                   "Opération annulée."}),
    [](const auto& info) { return std::string(info.param.name); });

// catalogue123 has twelve characters, of which the first eight remain: CATALOGU.
TEST(CreateDialog, ATwelveCharacterNameIsCreatedCutTo8Dot3AndThenListed) {
  HostContextRig rig;
  TypeCreation(rig, rig.DosRoot() + "\\catalogue123.data", "Coupé"_cp437);

  ASSERT_EQ(CreateCatalogCommand(rig.ctx), AfterCommand::kRedrawMenu);

  EXPECT_EQ(rig.catalog.entry.name, "CATALOGU");
  EXPECT_EQ(rig.scratch.Get("CATALOGU.KAT").size(), 120u);
  rig.console.Type(keys::Enter);
  CatalogEntry chosen;
  // The chooser finds the new file by itself, which shows that the description, accent included,
  // can be read back from the disk.
  ASSERT_TRUE(ChooseCatalogFile(rig.ctx, &chosen, "OUVERTURE"));
  EXPECT_EQ(chosen.name, "CATALOGU");
  EXPECT_EQ(chosen.description, "Coupé"_cp437);
}

TEST(CreateDialog, AFailedCreationLeavesNoFileAndTheSameNameCanBeCreatedAgain) {
  HostContextRig rig;
  rig.files.FailNth(IoKind::kWrite, 1, dos::kWriteFault, false);
  TypeCreation(rig, rig.DosRoot() + "\\NEUF", "Neuf");
  rig.console.Type(keys::Esc);  // the retry prompt of the failed write: give up
  // No key has been read yet, so the number queued so far (all of the typing plus Esc) is the
  // index of the next one, the Space below. The same index picks the frame with the message.
  const size_t messageKey = rig.console.KeysLeft();
  // Starts as true so that the test fails if the hook never runs.
  bool leftBehind = true;
  rig.console.beforeKey[messageKey] = [&] { leftBehind = rig.scratch.Exists("NEUF.KAT"); };
  // Space closes the message and F4 tries again with nothing retyped, so the second creation also
  // proves that both fields kept their text. The write fault was set to strike once.
  rig.console.Type({keys::Space, keys::F4});

  ASSERT_EQ(CreateCatalogCommand(rig.ctx), AfterCommand::kRedrawMenu);

  const Screen& failed = rig.console.frames.at(messageKey);
  EXPECT_TRUE(Shows(failed, "Erreur disque pendant la création de \"NEUF.KAT.\"")) << BoxLines(failed);
  EXPECT_TRUE(Shows(failed, "Opération annulée.")) << BoxLines(failed);
  EXPECT_FALSE(leftBehind);
  EXPECT_TRUE(rig.catalog.catalogOpen);
  EXPECT_EQ(rig.scratch.Get("NEUF.KAT"), EmptyCatalogImage("Neuf"));
}

// A dangling link cannot be opened, so the look for the name misses it:
// the creation itself refuses the name, and nothing is written through it.
TEST(CreateDialog, ADanglingLinkIsATakenNameAndIsNotWrittenThrough) {
  HostContextRig rig;
  // The link bears the full name LIEN.KAT because the dialog adds .KAT to the typed LIEN.
  std::filesystem::create_symlink(rig.scratch.Path("AILLEURS.KAT"), rig.scratch.Path("LIEN.KAT"));
  TypeCreation(rig, rig.DosRoot() + "\\LIEN", "Lien");
  rig.console.Type({keys::Space, keys::Esc});

  ASSERT_EQ(CreateCatalogCommand(rig.ctx), AfterCommand::kRedrawMenu);

  const Screen& message = rig.console.frames.at(rig.console.frames.size() - 2);
  EXPECT_TRUE(Shows(message, "Ce fichier existe déjà ! Veuillez")) << BoxLines(message);
  EXPECT_TRUE(Shows(message, "entrer un nom différent.")) << BoxLines(message);
  EXPECT_FALSE(rig.catalog.catalogOpen);
  EXPECT_TRUE(std::filesystem::is_symlink(rig.scratch.Path("LIEN.KAT")));
  EXPECT_FALSE(rig.scratch.Exists("AILLEURS.KAT"));
}

// Each key, then where the dialog stands when the next key is read.
struct FieldStep {
  KeyCode key;
  int cursorRow, cursorCol;
  const char* status;
};

TEST(CreateDialog, KeysMoveBetweenTheFieldsAndTheBarKeepsItsItem) {
  HostContextRig rig;
  rig.catalog.entry.directory = rig.DosRoot() + "\\";
  // The field starts at column 19 and opens with the cursor just after its text.
  const int pathEnd = 19 + static_cast<int>(rig.catalog.entry.directory.size());
  const char* path = "Entrez le chemin et le nom du fichier à créer.";
  const char* description = "Entrez une description de ce catalogue.";
  const char* bar = "Tapez ←→ pour sélectionner, Enter pour confirmer.";
  const std::vector<FieldStep> steps = {
      {keys::Tab, 16, 19, description},
      {keys::Enter, 20, 35, bar},  // the bar opens on "Créer"
      {keys::Right, 20, 62, bar},
      {keys::Down, 14, pathEnd, path},
      {keys::Up, 20, 62, bar},  // still on "Sortir"
      {keys::Up, 16, 19, description},
      {keys::ShiftTab, 14, pathEnd, path},
      {keys::ShiftTab, 20, 62, bar},
      {keys::Tab, 14, pathEnd, path},
      {keys::Down, 16, 19, description},
      {keys::Down, 20, 62, bar},
  };
  for (const FieldStep& step : steps) rig.console.Type(step.key);
  rig.console.Type(keys::Enter);  // on "Sortir": Esc

  ASSERT_EQ(CreateCatalogCommand(rig.ctx), AfterCommand::kRedrawMenu);

  const Screen& start = rig.console.frames.at(0);
  EXPECT_EQ(start.cursorRow, 14);
  EXPECT_EQ(start.cursorCol, pathEnd);
  EXPECT_EQ(RowText(start, 24, 21, 46), path);
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("after key " + std::to_string(i + 1));
    // Frame 0 was taken before any key, so the effect of steps[i] is in frame i + 1.
    const Screen& screen = rig.console.frames.at(i + 1);
    EXPECT_EQ(screen.cursorRow, steps[i].cursorRow);
    EXPECT_EQ(screen.cursorCol, steps[i].cursorCol);
    // The width passed is a count of UTF-8 bytes, which is more than the columns when there are
    // accents or arrows. Eight bytes are enough to tell the lines apart: "Entrez l", "Entrez u"
    // and "Tapez " with the start of an arrow.
    EXPECT_EQ(RowText(screen, 24, 21, static_cast<int>(std::string(steps[i].status).size())).substr(0, 8),
              std::string(steps[i].status).substr(0, 8));
  }
  EXPECT_EQ(RowText(rig.console.frames.at(2), 24, 21, 49), bar);
  EXPECT_FALSE(rig.catalog.catalogOpen);
  EXPECT_EQ(rig.ctx.remembered.createItem, 3);

  // The next use of the dialog opens its bar on "Sortir" again; "Aide" is F1.
  rig.console.Type({keys::ShiftTab, keys::Left, keys::Left, keys::Enter, keys::Space, keys::Esc});
  ASSERT_EQ(CreateCatalogCommand(rig.ctx), AfterCommand::kRedrawMenu);
  // The first run read the 11 steps and the last Enter, so the second run begins at frame 12.
  // ShiftTab brings it to the bar (base + 1), two Lefts to "Aide" (base + 3), and Enter to the
  // help page (base + 4).
  const size_t base = steps.size() + 1;
  EXPECT_EQ(rig.console.frames.at(base + 1).cursorCol, 62);
  EXPECT_NE(RowText(rig.console.frames.at(base + 4), 4, 7, 68).find("Créer un nouveau catalogue"), std::string::npos);
  // After Space closes the help page, the screen must be just as it was before it opened.
  EXPECT_TRUE(rig.console.frames.at(base + 5).memory == rig.console.frames.at(base + 3).memory);
}

TEST(CreateDialog, LeavingClearsTheWorkArea) {
  HostContextRig rig;
  rig.console.Type(keys::Esc);

  ASSERT_EQ(CreateCatalogCommand(rig.ctx), AfterCommand::kRedrawMenu);

  const uint8_t background = rig.palette.MainColours[ColourBackground];
  for (int row = 10; row <= 24; ++row) {
    for (int col = 2; col <= 79; ++col) {
      // ASSERT stops at the first wrong cell; the area has 15 rows of 78 columns, and EXPECT could
      // report all 1170.
      ASSERT_EQ(rig.screen.Char(row, col), ' ') << row << "," << col;
      ASSERT_EQ(rig.screen.Attr(row, col), background) << row << "," << col;
    }
  }
}

}  // namespace
}  // namespace varnelle
