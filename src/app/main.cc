// Varnelle: the program's entry point.
#include <memory>
#include <utility>

#include "app/program.h"
#include "app/program_arguments.h"
#include "platform/file_size_signal.h"
#include "platform/host_dos_files.h"
#include "platform/printer.h"
#include "platform/terminal_console.h"

int main(int argc, char** argv) {
  using namespace varnelle;
  IgnoreFileSizeSignal();
  // One spooler serves both "PRN" opened as a file and the screens' print jobs.
  std::unique_ptr<SpoolerPrinterFactory> spooler = SpoolerPrinterFactory::FromEnvironment();
  PrinterFactory& printer = *spooler;
  HostDosFilesOptions options;
  options.printer = std::move(spooler);
  HostDosFiles dos(std::move(options));
  TerminalConsole console;
  Program program(console, dos, printer, ProgramArguments(argc, argv));
  program.Run();
}
