// The whole program under random keys: a seeded stream of keys, weighted
// towards what each screen takes, fed into the real Program over a
// catalogue of a few hundred records. Nothing may crash or hang; each time
// the main menu comes back the open catalogue's table agrees with its file,
// and a copy of the file opens with the same records.
//
// The short form runs with the tests; VARNELLE_MONKEY_KEYS (and
// VARNELLE_MONKEY_SEED) set a long one.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/program.h"
#include "catalog/catalog_check.h"
#include "support/capturing_printer.h"
#include "support/catalog_fixture.h"
#include "support/memory_dos_files.h"
#include "support/recording_store_ui.h"
#include "support/script_console.h"
#include "tui/library_entries.h"

namespace varnelle {
namespace {

constexpr const char* kMonkeyCatalog = "C:\\MONKEY.KAT";
// Keys away from the main menu before the test calls it stuck.
constexpr long kMaxKeysAway = 20000;
// Looks at the keyboard without a key read before one is given anyway.
constexpr int kPollsBeforeAKey = 500;

long FromEnvironment(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text != nullptr ? std::strtol(text, nullptr, 10) : fallback;
}

std::string BuiltLibrary() {
  std::ifstream in(std::string(VARNELLE_BINARY_DIR) + "/QUINTAR.TSL", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// 300 records of every size, with free blocks among them.
std::string MonkeyCatalogue() {
  std::vector<BlockSpec> blocks;
  std::mt19937 random(11);
  for (int i = 0; i < 330; ++i) {
    if (i % 11 == 5) {
      blocks.push_back(BlockSpec{SlotFree, 20 + random() % 300});
    } else {
      blocks.push_back(BlockSpec{SlotRecord, 40 + random() % 699, i});
    }
  }
  return BuildCatalog(blocks);
}

struct WeightedKey {
  KeyCode key;
  int weight;
};

// Keys of the screens: moves, fields, commands, letters of the bars and menus.
const std::vector<WeightedKey>& ScreenKeys() {
  static const std::vector<WeightedKey> table = [] {
    std::vector<WeightedKey> t = {
        {keys::Esc, 70},      {keys::Enter, 120},    {keys::Tab, 40},     {keys::ShiftTab, 20},
        {keys::Up, 45},       {keys::Down, 45},      {keys::Left, 35},    {keys::Right, 35},
        {keys::PgUp, 15},     {keys::PgDn, 15},      {keys::Home, 12},    {keys::End, 12},
        {keys::F1, 12},       {keys::F2, 10},        {keys::F3, 8},       {keys::F4, 30},
        {keys::F5, 8},        {keys::F6, 6},         {keys::F9, 10},      {keys::F10, 8},
        {keys::CtrlEnter, 15}, {keys::Backspace, 25}, {keys::Del, 15},    {keys::Ins, 8},
        {keys::Space, 30},    {keys::CtrlLeft, 4},   {keys::CtrlRight, 4}, {keys::CtrlHome, 3},
        {keys::CtrlEnd, 3}};
    for (char c : std::string("PSALEIRDMCOFNVGQTXYZBHJKUW")) {
      t.push_back({KeyForCharacter(static_cast<uint8_t>(c)), 6});
      t.push_back({KeyForCharacter(static_cast<uint8_t>(c - 'A' + 'a')), 10});
    }
    for (char c : std::string("0123456789/.-,*?")) t.push_back({KeyForCharacter(static_cast<uint8_t>(c)), 3});
    for (uint8_t c : {0x82, 0x85, 0x87, 0x8A, 0x90}) t.push_back({c, 2});  // é à ç è É
    return t;
  }();
  return table;
}

// At the main menu: its items, mostly those that show the catalogue, and
// seldom the quit.
const std::vector<WeightedKey>& MainMenuKeys() {
  static const std::vector<WeightedKey> table = {
      {KeyForCharacter('v'), 30}, {KeyForCharacter('n'), 20}, {KeyForCharacter('i'), 10},
      {KeyForCharacter('o'), 8},  {KeyForCharacter('c'), 4},  {KeyForCharacter('f'), 5},
      {KeyForCharacter('a'), 3},  {KeyForCharacter('g'), 2},  {KeyForCharacter('q'), 1},
      {keys::Enter, 30},          {keys::Up, 5},             {keys::Down, 5},
      {keys::Left, 4},            {keys::Right, 4},          {keys::F1, 2},
      {keys::Esc, 1}};
  return table;
}

KeyCode Draw(std::mt19937& random, const std::vector<WeightedKey>& table) {
  int total = 0;
  for (const WeightedKey& k : table) total += k.weight;
  int at = static_cast<int>(random() % static_cast<unsigned>(total));
  for (const WeightedKey& k : table) {
    if (at < k.weight) return k.key;
    at -= k.weight;
  }
  return keys::Esc;
}

// Feeds random keys; calls back each time the main menu comes back.
class MonkeyConsole : public ScriptConsole {
 public:
  MonkeyConsole(uint32_t seed, long keys, std::string menuText)
      : random_(seed), keysLeft_(keys), menuText_(std::move(menuText)) {}

  KeyCode ReadKey(const Screen& screen) override {
    if (testing::Test::HasFailure()) throw ScriptExhausted{};  // the first fault ends the run
    Present(screen);
    ++progress;
    polls_ = 0;
    const bool atMenu = AtMainMenu(screen);
    if (atMenu && !wasAtMenu_ && onMainMenu) onMainMenu();
    wasAtMenu_ = atMenu;
    if (atMenu) {
      keysAway_ = 0;
    } else if (++keysAway_ > kMaxKeysAway) {
      ADD_FAILURE() << kMaxKeysAway << " keys without the main menu; last keys:" << LastKeys() << "\nscreen:\n"
                    << Text();
      throw ScriptExhausted{};
    }
    if (keysLeft_-- <= 0) throw ScriptExhausted{};
    const KeyCode key = Draw(random_, atMenu ? MainMenuKeys() : ScreenKeys());
    last_.push_back(key);
    if (last_.size() > 40) last_.pop_front();
    if (++keysFed % 100000 == 0) std::fprintf(stderr, "monkey: %ld keys\n", keysFed);
    return key;
  }

  // Work that looks at the keyboard goes on; now and then a key is there.
  bool KeyPressed(const Screen& screen) override {
    Present(screen);
    ++progress;
    return ++polls_ >= kPollsBeforeAKey;
  }

  std::string LastKeys() const {
    std::string s;
    char buf[8];
    for (KeyCode k : last_) {
      std::snprintf(buf, sizeof buf, " %04X", k);
      s += buf;
    }
    return s;
  }

  std::function<void()> onMainMenu;
  std::atomic<long> progress{0};
  long keysFed = 0;
  bool exhausted() const { return keysLeft_ <= 0; }

 private:
  // The main menu's rows, as the library draws them at row 12, column 3.
  bool AtMainMenu(const Screen& screen) const {
    size_t i = 0;
    for (int row = 12; row <= 23; ++row) {
      for (int col = 3; col <= 78; ++col, ++i) {
        if (screen.Char(row, col) != static_cast<uint8_t>(menuText_[i])) return false;
      }
    }
    return true;
  }

  std::mt19937 random_;
  long keysLeft_;
  std::string menuText_;
  bool wasAtMenu_ = false;
  long keysAway_ = 0;
  int polls_ = 0;
  std::deque<KeyCode> last_;
};

// The records of a catalogue file, read by a store of their own on a copy
// of the bytes, so that opening (which may mend the file) changes nothing.
std::vector<CatalogRecord> ReopenedRecords(const std::string& image, bool* sound) {
  StoreRig rig;
  *sound = rig.Open(image) == StoreOk;
  if (!*sound) return {};
  FileHandle handle = -1;
  rig.memory.Open(kCatalogName, OpenMode::kRead, &handle);
  CatalogCheck check;
  *sound = CheckCatalogFile(rig.memory, handle, &check) == dos::kOk;
  rig.memory.Close(handle);
  return rig.Records();
}

// The open catalogue's table against its own file, then against a fresh open.
void CheckOpenCatalogue(Program& program, MemoryDosFiles& dos) {
  Catalog& catalog = program.catalog();
  if (!catalog.catalogOpen || program.store().OperationUnderWay()) return;
  ASSERT_LE(catalog.blockCount, kMaxBlocks);
  uint32_t at = kFirstBlockOffset;
  int records = 0;
  std::vector<CatalogRecord> live;
  for (int i = 1; i <= catalog.blockCount; ++i) {
    const RecordSlot& slot = catalog.Slot(i);
    ASSERT_EQ(slot.filePos, at) << "block " << i;
    ASSERT_GT(slot.blockSize, 0) << "block " << i;
    at += slot.blockSize;
    if (slot.state != SlotRecord) continue;
    ++records;
    ASSERT_NE(slot.summary, nullptr) << "block " << i;
    CatalogRecord record;
    ASSERT_EQ(program.store().LoadRecord(i, &record), StoreOk) << "block " << i;
    ASSERT_EQ(slot.summary->title, record.title) << "block " << i;
    ASSERT_EQ(slot.summary->keywords, record.keywords) << "block " << i;
    ASSERT_EQ(slot.summary->category, record.category) << "block " << i;
    live.push_back(std::move(record));
  }
  ASSERT_EQ(records, catalog.recordCount);
  const std::string image = dos.FileBytes(catalog.entry.FullName());
  ASSERT_LE(at, image.size());
  bool sound = false;
  const std::vector<CatalogRecord> reopened = ReopenedRecords(image, &sound);
  ASSERT_TRUE(sound) << catalog.entry.FullName() << " does not open or check sound";
  ASSERT_EQ(reopened.size(), live.size());
  for (size_t i = 0; i < live.size(); ++i) ASSERT_TRUE(reopened[i] == live[i]) << "record " << i;
}

std::string MainMenuText(const std::string& library) {
  MemoryDosFiles dos;
  dos.SetFile("C:\\QUINTAR.TSL", library);
  ScreenLibrary screens(dos);
  if (screens.OpenScreenLibrary("QUINTAR.TSL", {}) != 0) return {};
  ScreenImage image;
  screens.FetchScreen(&image, kMainMenuScreen);
  std::string text;
  for (int i = 0; i < image.width * image.height; ++i) text += static_cast<char>(image.cells[2 * i]);
  return text;
}

TEST(Monkey, RandomKeysThroughTheWholeProgram) {
  const long keys = FromEnvironment("VARNELLE_MONKEY_KEYS", 30000);
  const uint32_t seed = static_cast<uint32_t>(FromEnvironment("VARNELLE_MONKEY_SEED", 1));
  const std::string library = BuiltLibrary();
  ASSERT_FALSE(library.empty()) << "the build makes QUINTAR.TSL beside the program";
  const std::string menuText = MainMenuText(library);
  ASSERT_EQ(menuText.size(), 76u * 12u);

  MemoryDosFiles dos;
  dos.SetFile("C:\\QUINTAR.TSL", library);
  dos.SetFile(kMonkeyCatalog, MonkeyCatalogue());
  PrintedJobs printed;
  CapturingPrinter printer{printed};
  MonkeyConsole console(seed, keys, menuText);

  // A hang reads no key and looks at no keyboard: the watchdog ends the run.
  std::atomic<bool> done{false};
  std::thread watchdog([&] {
    long seen = -1;
    while (!done) {
      for (int i = 0; i < 300 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (done) break;
      const long now = console.progress;
      if (now == seen) {
        std::fprintf(stderr, "monkey: no key read for 30 s (seed %u); last keys:%s\n", seed,
                     console.LastKeys().c_str());
        std::abort();
      }
      seen = now;
    }
  });

  int runs = 0, checks = 0;
  while (!console.exhausted() && !testing::Test::HasFailure()) {
    ++runs;
    Program program(console, dos, printer, {});
    bool opened = false;
    console.onMainMenu = [&] {
      // The first time, the big catalogue is opened as item O would. Its
      // progress box looks at the keyboard too: a key there may cancel the
      // load, which is tried again at the next return.
      if (!opened && program.catalog().catalogOpen) opened = true;
      if (!opened) {
        program.catalog().entry = CatalogEntry{"C:\\", "MONKEY", ".KAT", ""};
        const StoreStatus status = program.store().LoadCatalog();
        ASSERT_TRUE(status == StoreOk || status == ErrCancelled) << status;
        opened = status == StoreOk;
        return;
      }
      ++checks;
      CheckOpenCatalogue(program, dos);
    };
    try {
      program.Run();
      ADD_FAILURE() << "the program returned without ending through the console";
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.code, 0);
    } catch (const ScriptExhausted&) {
    }
  }
  done = true;
  watchdog.join();
  std::printf("monkey: %ld keys (seed %u), %d runs of the program, %d checks at the main menu\n",
              console.keysFed, seed, runs, checks);
  EXPECT_GT(checks, 0);
}

}  // namespace
}  // namespace varnelle
