// Varnelle: the program's entry point.
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/host_dos_files.h"
#include "platform/terminal_console.h"
#include "text/cp437.h"

int main(int argc, char** argv) {
  using namespace varnelle;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    std::string cp437;
    args.push_back(Utf8ToCp437(argv[i], &cp437) ? cp437 : std::string(argv[i]));
  }
  HostDosFiles dos;
  TerminalConsole console;
  Program program(console, dos, std::move(args));
  program.Run();
  return 0;
}
