// Varnelle: the program's entry point.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/program.h"
#include "platform/file_size_signal.h"
#include "platform/host_dos_files.h"
#include "platform/printer.h"
#include "platform/terminal_console.h"
#include "text/cp437.h"

int main(int argc, char** argv) {
  using namespace varnelle;
  IgnoreFileSizeSignal();
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    std::string cp437;
    args.push_back(Utf8ToCp437(argv[i], &cp437) ? cp437 : std::string(argv[i]));
  }
  // One spooler serves both "PRN" opened as a file and the screens' print jobs.
  std::unique_ptr<SpoolerPrinterFactory> spooler = SpoolerPrinterFactory::FromEnvironment();
  PrinterFactory& printer = *spooler;
  HostDosFilesOptions options;
  options.printer = std::move(spooler);
  HostDosFiles dos(std::move(options));
  TerminalConsole console;
  Program program(console, dos, printer, std::move(args));
  program.Run();
  return 0;
}
