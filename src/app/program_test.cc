#include "app/program.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <utility>

#include "support/capturing_printer.h"
#include "platform/fault_injecting_dos_files.h"
#include "support/memory_dos_files.h"
#include "support/recording_store_ui.h"
#include "support/script_console.h"
#include "support/tui_rig.h"
#include "text/cp437.h"

namespace varnelle {
namespace {

std::string BuiltLibrary() {
  std::ifstream in(std::string(VARNELLE_BINARY_DIR) + "/QUINTAR.TSL", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    library_ = BuiltLibrary();
    ASSERT_FALSE(library_.empty()) << "the build makes QUINTAR.TSL beside the program";
  }
  // Runs the program to its end and gives its exit code.
  int Run(Program& program) {
    try {
      program.Run();
    } catch (const ProgramExit& exit) {
      return exit.code;
    }
  }

  std::string library_;
  MemoryDosFiles dos_;
  PrintedJobs printed_;
  CapturingPrinter printer_{printed_};
  ScriptConsole console_;
};

TEST_F(ProgramTest, TitleScreenThenMainMenuThenClosingBanner) {
  dos_.SetFile("C:\\QUINTAR.TSL", library_);
  console_.Type({keys::F1, KeyForCharacter('q'), keys::Enter});
  Program program(console_, dos_, printer_, {});
  EXPECT_EQ(Run(program), 0);
  EXPECT_EQ(console_.KeysLeft(), 0u);

  const Screen& shown = console_.shown();
  const std::string banner = "Abonnement, téléchargement : c'est sur le 36-15   T R I M E S T R A";
  // 68 characters centred between columns 1 and 80 start in column 7.
  EXPECT_EQ(console_.Row(10).find(banner), std::string("│     ").size()) << console_.Row(10);
  for (int row = 12; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      ASSERT_EQ(shown.Char(row, col), ' ') << row << "," << col;
      ASSERT_EQ(shown.Attr(row, col), 0x07) << row << "," << col;
    }
  }
  EXPECT_EQ(shown.cursorRow, 12);
  EXPECT_EQ(shown.cursorCol, 1);
}

TEST_F(ProgramTest, TheTitleScreenWaitsForAnyKeyThenClearsItsTwoRows) {
  dos_.SetFile("C:\\QUINTAR.TSL", library_);
  FilmingConsole console;
  console.Type({keys::Up, KeyForCharacter('q'), keys::Enter});  // an arrow counts as any key
  Program program(console, dos_, printer_, {});
  try {
    program.Run();
  } catch (const ProgramExit&) {
  }
  ASSERT_GE(console.frames.size(), 2u);
  const Screen& title = console.frames[0];
  EXPECT_EQ(title.cursorRow, 23);
  EXPECT_EQ(title.cursorCol, 27);
  EXPECT_NE(RowText(title, 16).find("version"), std::string::npos) << RowText(title, 16);
  const Screen& menu = console.frames[1];
  EXPECT_EQ(RowText(menu, 10, 2, 78), std::string(78, ' '));
  EXPECT_EQ(RowText(menu, 11, 2, 78), std::string(78, ' '));
  EXPECT_NE(RowText(menu, 21).find("Quitter"), std::string::npos);
}

TEST_F(ProgramTest, WithoutTheLibraryPrintsThreeLinesAndEndsWithZero) {
  Program program(console_, dos_, printer_, {});
  EXPECT_EQ(Run(program), 0);
  std::vector<std::string> expected = {
      "",
      std::string("Une erreur s'est produite lors du chargement du fichier \"QUINTAR.TSL\"."_cp437),
      std::string("Veuillez vous assurer que ce fichier se trouve dans le même répertoire "_cp437),
      "que Varnelle.",
      ""};
  EXPECT_EQ(console_.plainLines(), expected);
}

// Which half of the attribute tables colours the screens: the adapter's
// (a terminal without colours is a monochrome one), then the switches.
TEST_F(ProgramTest, TheAdapterAndTheSwitchesChooseTheAttributeHalf) {
  dos_.SetFile("C:\\QUINTAR.TSL", library_);
  uint8_t halves[2][16];  // [0] monochrome, [1] colour
  {
    MemoryDosFiles dos;
    dos.SetFile("QUINTAR.TSL", library_);
    ScreenLibrary library(dos);
    ASSERT_EQ(library.OpenScreenLibrary("QUINTAR.TSL", [] {}), 0);
    for (bool colour : {false, true}) {
      library.ColourDisplay = colour;
      library.FetchAttributeTable(halves[colour], 1);
    }
  }
  // The frame takes index 2 and the background band index 14: the halves
  // must differ there for the cases below to tell them apart.
  ASSERT_NE(halves[0][2], halves[1][2]);
  ASSERT_NE(halves[0][14], halves[1][14]);
  struct Case {
    bool terminalColours;
    std::vector<std::string> args;
    bool colour;
  };
  const std::vector<Case> cases = {
      {true, {}, true}, {true, {"m"}, false}, {false, {}, false}, {false, {"C"}, true}, {true, {"/M"}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.terminalColours << " " << c.args.size());
    FilmingConsole console(c.terminalColours);
    console.Type({keys::Up, KeyForCharacter('q'), keys::Enter});
    Program program(console, dos_, printer_, c.args);
    EXPECT_EQ(Run(program), 0);
    ASSERT_FALSE(console.frames.empty());
    const Screen& title = console.frames[0];
    EXPECT_EQ(title.Attr(1, 1), halves[c.colour][2]);
    EXPECT_EQ(title.Attr(2, 2), halves[c.colour][14]);
    EXPECT_EQ(console.monochrome(), !c.colour);
  }
}

// Calls a test's action when the program first waits for a key.
class ActingConsole : public ScriptConsole {
 public:
  KeyCode ReadKey(const Screen& screen) override {
    if (onFirstKey) std::exchange(onFirstKey, nullptr)();
    return ScriptConsole::ReadKey(screen);
  }
  std::function<void()> onFirstKey;
};

TEST_F(ProgramTest, QuittingWithACatalogueOpenCommitsItsCount) {
  dos_.SetFile("C:\\QUINTAR.TSL", library_);
  ActingConsole console;
  console.Type({keys::Up, KeyForCharacter('q'), keys::Enter});
  Program program(console, dos_, printer_, {});
  // While the title screen waits, a catalogue is open with its count not
  // yet written, as a command of the main menu may leave it.
  console.onFirstKey = [&program] {
    program.catalog().entry = CatalogEntry{"C:\\", "TEST", ".KAT", ""};
    ASSERT_EQ(program.store().CreateCatalogFile(), StoreOk);
    ASSERT_EQ(program.store().WriteHeader(), StoreOk);
    ASSERT_TRUE(program.catalog().headerDirty);
  };
  EXPECT_EQ(Run(program), 0);
  EXPECT_EQ(console.KeysLeft(), 0u);
  EXPECT_FALSE(program.catalog().headerDirty);
  EXPECT_FALSE(program.catalog().catalogOpen);
  EXPECT_EQ(dos_.OpenHandles(), 1);  // only the screen library, open to the end
  EXPECT_EQ(dos_.FileBytes("C:\\TEST.KAT").size(), 120u);  // the count at offset 118
}

TEST_F(ProgramTest, ItemIEditsTheOpenCataloguesDescription) {
  dos_.SetFile("C:\\QUINTAR.TSL", library_);
  ActingConsole console;
  console.Type({keys::Space, KeyForCharacter('i'), keys::Enter});
  console.TypeText(" neuve");
  console.Type({keys::F4, KeyForCharacter('q'), keys::Enter});
  Program program(console, dos_, printer_, {});
  console.onFirstKey = [&program] {
    program.catalog().entry = CatalogEntry{"C:\\", "TEST", ".KAT", "Liste"};
    ASSERT_EQ(program.store().CreateCatalogFile(), StoreOk);
  };
  EXPECT_EQ(Run(program), 0);
  EXPECT_EQ(console.KeysLeft(), 0u);
  EXPECT_EQ(program.catalog().entry.description, "Liste neuve");
  EXPECT_EQ(dos_.FileBytes("C:\\TEST.KAT").substr(0, 38),
            "CATALOGUE DE VARNELLE\r\nVarnelle\r\nListe");
  EXPECT_EQ(dos_.FileBytes("C:\\TEST.KAT").substr(38, 9), " neuve\r\n\x1A");
}

TEST_F(ProgramTest, AHangUpCommitsTheOpenCatalogue) {
  dos_.SetFile("C:\\QUINTAR.TSL", library_);
  Program program(console_, dos_, printer_, {});
  Catalog& catalog = program.catalog();
  catalog.entry = CatalogEntry{"C:\\", "TEST", ".KAT", ""};
  ASSERT_EQ(program.store().CreateCatalogFile(), StoreOk);
  ASSERT_EQ(program.store().WriteHeader(), StoreOk);  // leaves the count to commit
  ASSERT_TRUE(catalog.headerDirty);

  console_.HangUp();
  EXPECT_FALSE(catalog.headerDirty);
  EXPECT_EQ(dos_.OpenHandles(), 0);
  EXPECT_EQ(dos_.FileBytes("C:\\TEST.KAT").size(), 120u);
}

TEST_F(ProgramTest, EscInTheLibraryDiskDialogCommitsTheOpenCatalogue) {
  // The resident part alone: the title screen, read from the disk, fails.
  const size_t resident = static_cast<uint8_t>(library_[0]) | static_cast<uint8_t>(library_[1]) << 8;
  dos_.SetFile("C:\\QUINTAR.TSL", library_.substr(0, resident));
  console_.Type(keys::Esc);
  Program program(console_, dos_, printer_, {});
  program.catalog().entry = CatalogEntry{"C:\\", "TEST", ".KAT", ""};
  ASSERT_EQ(program.store().CreateCatalogFile(), StoreOk);
  ASSERT_EQ(program.store().WriteHeader(), StoreOk);  // leaves the count to commit
  EXPECT_EQ(Run(program), 0);
  EXPECT_EQ(console_.bells(), 1);  // the dialog's
  EXPECT_EQ(console_.KeysLeft(), 0u);
  EXPECT_FALSE(program.catalog().headerDirty);
  EXPECT_FALSE(program.catalog().catalogOpen);
  EXPECT_EQ(dos_.OpenHandles(), 1);  // only the screen library
}

// A console whose terminal hangs up while the program waits for a key: the
// hook runs, then the program ends, as on the real terminal.
class HangingUpConsole : public ScriptConsole {
 public:
  KeyCode ReadKey(const Screen&) override {
    if (beforeHangUp) beforeHangUp();
    HangUp();
    throw ProgramExit{0};
  }
  std::function<void()> beforeHangUp;
};

TEST_F(ProgramTest, AHangUpInASavesRetryDialogLeavesTheFileAsLastCommitted) {
  FaultInjectingDosFiles disk(dos_);
  HangingUpConsole console;
  Program program(console, disk, printer_, {});
  CatalogStore& store = program.store();
  program.catalog().entry = CatalogEntry{"C:\\", "TEST", ".KAT", ""};
  ASSERT_EQ(store.CreateCatalogFile(), StoreOk);
  for (const char* title : {"Premier", "Second"}) {
    CatalogRecord record;
    record.title = title;
    ASSERT_EQ(store.SaveRecord(record), StoreOk);
  }
  // The next write fails as a write-protected disk does: the retry dialog.
  disk.FailNth(IoKind::kWrite, 1, dos::kWriteProtected, true);
  std::string atDialog;
  int callsAtDialog = -1;
  console.beforeHangUp = [&] {
    atDialog = dos_.FileBytes("C:\\TEST.KAT");
    callsAtDialog = disk.Count(IoKind::kAny);
  };
  CatalogRecord third;
  third.title = "Troisième"_cp437;
  EXPECT_THROW((void)store.SaveRecord(third), ProgramExit);
  ASSERT_FALSE(atDialog.empty()) << "no retry dialog came";
  EXPECT_EQ(callsAtDialog, disk.Count(IoKind::kAny)) << "the hang-up worked on the file";
  EXPECT_EQ(atDialog, dos_.FileBytes("C:\\TEST.KAT"));
  EXPECT_FALSE(store.OperationUnderWay());

  // The file opens with both records.
  Heap heap;
  KeywordIndex index(heap);
  Catalog reopened;
  reopened.entry = program.catalog().entry;
  RecordingStoreUi ui;
  CatalogStore again(reopened, index, dos_, heap, ui.ui());
  ASSERT_EQ(again.LoadCatalog(), StoreOk);
  ASSERT_EQ(reopened.recordCount, 2);
  for (int slot = 1; slot <= 2; ++slot) {
    CatalogRecord record;
    ASSERT_EQ(again.LoadRecord(slot, &record), StoreOk);
    EXPECT_EQ(record.title, slot == 1 ? "Premier" : "Second");
  }
}

}  // namespace
}  // namespace varnelle
