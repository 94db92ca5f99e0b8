// Where a report or a printed record goes: the printer "PRN" or a new text
// file. Lines end in CR LF; pages are parted by a form feed; nothing else
// is sent. A file is written in pieces of kFilePiece bytes or more, not a
// call per line. The first failure sticks: later writes are dropped.
#ifndef VARNELLE_REPORT_REPORT_OUTPUT_H_
#define VARNELLE_REPORT_REPORT_OUTPUT_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dos_files.h"
#include "platform/printer.h"

namespace varnelle {

class ReportOutput {
 public:
  static constexpr size_t kFilePiece = 32768;

  ReportOutput() = default;
  ~ReportOutput() { Close(); }
  ReportOutput(const ReportOutput&) = delete;
  ReportOutput& operator=(const ReportOutput&) = delete;

  // Starts a print job; false when there is no printer.
  bool OpenPrinter(PrinterFactory& printer);
  // Creates the file, which must not exist yet; false when it cannot.
  bool CreateFile(DosFiles& dos, std::string_view name);

  // One line and its CR LF; control bytes in the text print as spaces.
  void WriteLine(std::string_view text) { WriteLine(text, {}); }
  // The line made of start and then rest, without joining them first.
  void WriteLine(std::string_view start, std::string_view rest);
  void FormFeed();
  // No write has failed since the output was opened (a file's last piece
  // is written by Close).
  bool ok() const { return ok_; }
  // Ends the job or closes the file. False when anything failed, the
  // closing included; either way no status is left behind.
  bool Close();

 private:
  void Send(std::string_view bytes);
  // Writes the file's pending bytes.
  void Flush();

  std::unique_ptr<PrinterJob> job_;
  DosFiles* dos_ = nullptr;
  FileHandle file_ = -1;
  std::string pending_;
  std::string printerLine_;  // a print job takes each line as it comes
  bool ok_ = false;
};

}  // namespace varnelle

#endif  // VARNELLE_REPORT_REPORT_OUTPUT_H_
