// Where a report or a printed record goes: the printer "PRN" or a new text
// file. Lines end in CR LF; pages are parted by a form feed; nothing else
// is sent. A file is written in pieces of kFilePiece bytes or more, not a
// call per line. The first failure sticks: later writes are dropped.
#ifndef VARNELLE_REPORT_REPORT_OUTPUT_H_
#define VARNELLE_REPORT_REPORT_OUTPUT_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dos_files.h"
#include "platform/printer.h"

namespace varnelle {

class ReportOutput {
 public:
  // The host's write of a large piece costs less a byte than of a small
  // one (it takes the file's pages in larger runs): 32 KiB pieces made a
  // full report's writes take half again as long as 128 KiB ones.
  static constexpr size_t kFilePiece = 131072;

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
  void WriteLine(std::string_view start, std::string_view rest) {
    if (!ok_) return;
    std::string& to = LineRoom();
    const size_t from = to.size();
    to.append(start).append(rest);
    EndLine(from);
  }
  // count lines written at a char pointer, as WriteLine writes each:
  // fill(i, char* at) writes line i (from 0) at at and gives where it
  // ends, the lines together at most `most` bytes.
  template <typename Fill>
  void WriteLinesAt(int count, size_t most, const Fill& fill) {
    if (!ok_ || count <= 0) return;
    if (job_) {
      for (int i = 0; i < count && ok_; ++i) {
        printerLine_.resize(most);
        const char* end = fill(i, printerLine_.data());
        printerLine_.resize(static_cast<size_t>(end - printerLine_.data()));
        EndLine(0);
      }
      return;
    }
    const size_t from = pending_.size();
    pending_.resize(from + most + kLineEnd.size() * static_cast<size_t>(count));
    char* at = pending_.data() + from;
    // The lines' bytes are made printable in one pass, their ends too, and
    // the ends are put back after it: a pass a line cost more than its bytes.
    std::array<char*, kLinesInOnePass> ends;
    for (int first = 0; first < count; first += kLinesInOnePass) {
      char* const start = at;
      const int last = std::min(count, first + kLinesInOnePass);
      for (int i = first; i < last; ++i) {
        at = fill(i, at);
        ends[static_cast<size_t>(i - first)] = at;
        at += kLineEnd.size();
      }
      Printable(start, at);
      for (int i = first; i < last; ++i) {
        std::copy(kLineEnd.begin(), kLineEnd.end(), ends[static_cast<size_t>(i - first)]);
      }
    }
    pending_.resize(static_cast<size_t>(at - pending_.data()));
    if (pending_.size() >= kFilePiece) Flush();
  }
  void FormFeed();
  // No write has failed since the output was opened (a file's last piece
  // is written by Close).
  bool ok() const { return ok_; }
  // Ends the job or closes the file. False when anything failed, the
  // closing included; either way no status is left behind.
  bool Close();

 private:
  void Send(std::string_view bytes);
  // Where the next line is made: a file's pending bytes, or the line a
  // print job is sent.
  std::string& LineRoom();
  // Ends the line made in LineRoom from offset from and sends it on.
  void EndLine(size_t from);
  // A control byte from a damaged record would break the line or the page
  // (CR, LF, form feed) or shift the columns (tab): it prints as a space.
  static void Printable(char* from, char* to);
  static constexpr std::string_view kLineEnd = "\r\n";
  static constexpr int kLinesInOnePass = 32;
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
