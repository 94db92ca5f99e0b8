// The printer device "PRN". Text sent to it goes to a PrinterJob: the host
// print spooler (lp, else lpr) fed through a pipe, or a sink in tests.
#ifndef VARNELLE_PLATFORM_PRINTER_H_
#define VARNELLE_PLATFORM_PRINTER_H_

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace varnelle {

// True for the DOS name of the printer: "PRN" or "PRN:", in any case.
bool IsPrinterDeviceName(std::string_view name);

// Printer text in UTF-8: code page 437 glyphs, except that tab, line feed,
// form feed and carriage return stay the control bytes they are.
std::string PrinterTextToUtf8(std::string_view cp437);

// One print job, from the opening of "PRN" to its closing.
class PrinterJob {
 public:
  virtual ~PrinterJob() = default;
  // Sends UTF-8 text; false when the printer no longer takes it.
  virtual bool Write(std::string_view utf8) = 0;
  // Ends the job and waits until the printer has it; false when it failed.
  virtual bool Finish() = 0;
};

class PrinterFactory {
 public:
  virtual ~PrinterFactory() = default;
  // Starts a job; null when there is no printer.
  virtual std::unique_ptr<PrinterJob> Start() = 0;
};

// Runs the host spooler, looked up in the absolute entries of a search path
// such as $PATH: "lp", else "lpr", started without a shell, its output
// thrown away so that it cannot disturb the screen.
class SpoolerPrinterFactory : public PrinterFactory {
 public:
  explicit SpoolerPrinterFactory(std::string search_path) : search_path_(std::move(search_path)) {}
  // The factory over the process's PATH.
  static std::unique_ptr<SpoolerPrinterFactory> FromEnvironment();

  std::unique_ptr<PrinterJob> Start() override;
  // The spooler program Start would run; empty when none is found.
  std::string FindSpooler() const;

 private:
  std::string search_path_;
};

}  // namespace varnelle

#endif  // VARNELLE_PLATFORM_PRINTER_H_
