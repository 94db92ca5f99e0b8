#include "support/terminal_bytes.h"

#include <fstream>
#include <sstream>

#include "app/program.h"
#include "platform/frame_writer.h"
#include "support/capturing_printer.h"
#include "support/memory_dos_files.h"
#include "support/script_console.h"

namespace varnelle {

namespace {

// Renders every frame presented as the terminal front does, and notes at
// each key read what was sent since the key before.
class ByteCountingConsole : public ScriptConsole {
 public:
  void SetMonochrome(bool on) override {
    ScriptConsole::SetMonochrome(on);
    writer_.SetMonochrome(on);
  }
  void Present(const Screen& screen) override {
    ScriptConsole::Present(screen);
    writer_.Render(screen, &sent_);
  }
  KeyCode ReadKey(const Screen& screen) override {
    KeyCode key = ScriptConsole::ReadKey(screen);
    costs.push_back({sent_.size(), screen});
    sent_.clear();
    return key;
  }
  std::vector<KeyCost> costs;  // costs[i]: what came before key i was read

 private:
  FrameWriter writer_;
  std::string sent_;
};

}  // namespace

std::string BuiltLibrary(const std::string& buildDirectory) {
  std::ifstream in(buildDirectory + "/QUINTAR.TSL", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<KeyCost> CostPerKey(const std::string& library, const std::vector<KeyCode>& lead,
                                const std::vector<KeyCode>& measured) {
  MemoryDosFiles dos;
  dos.SetFile("C:\\QUINTAR.TSL", library);
  ByteCountingConsole console;
  for (KeyCode k : lead) console.Type(k);
  for (KeyCode k : measured) console.Type(k);
  console.Type({keys::Esc, keys::Esc, KeyForCharacter('o')});
  PrintedJobs printed;
  CapturingPrinter printer{printed};
  Program program(console, dos, printer, {});
  try {
    program.Run();
  } catch (const ProgramExit&) {
  } catch (const ScriptExhausted&) {
  }
  // The cost of key i shows when key i + 1 is read.
  std::vector<KeyCost> out;
  for (size_t i = 0; i < measured.size() && lead.size() + i + 1 < console.costs.size(); ++i) {
    out.push_back(console.costs[lead.size() + i + 1]);
  }
  return out;
}

}  // namespace varnelle
