/*
 * Passes report bytes on: a print job gets each line at once, as UTF-8, while a file's bytes
 * gather in pending_ until a piece is full or Close comes. ok_ gates the writing: a successful
 * opening sets it, and a failure or Close clears it.
 */
#include "report/report_output.h"

#include <cstdint>
#include <span>
#include <string>

namespace varnelle {

bool ReportOutput::OpenPrinter(PrinterFactory& printer) {
  Close();
  job_ = printer.Start();
  ok_ = job_ != nullptr;
  return ok_;
}

bool ReportOutput::CreateFile(DosFiles& dos, std::string_view name) {
  Close();
  FileHandle handle = -1;
  if (dos.CreateNew(name, &handle) != dos::kOk) return false;
  dos_ = &dos;
  file_ = handle;
  ok_ = true;
  // A piece ends after the lines that fill it: a record's at most.
  pending_.reserve(kFilePiece + 4096);
  return true;
}

void ReportOutput::Send(std::string_view bytes) {
  if (!ok_) return;
  if (job_) {
    ok_ = job_->Write(PrinterTextToUtf8(bytes));
  } else if (dos_) {
    pending_ += bytes;
    if (pending_.size() >= kFilePiece) Flush();
  } else {
    ok_ = false;
  }
}

void ReportOutput::Flush() {
  if (!ok_ || !dos_ || pending_.empty()) return;
  uint32_t done = 0;
  // A short count is a failure too, even when the call reports none. The bytes are dropped either
  // way, so a refused piece is not tried again.
  ok_ = dos_->Write(file_, pending_.data(), static_cast<uint32_t>(pending_.size()), &done) == dos::kOk &&
        done == pending_.size();
  pending_.clear();
}

std::string& ReportOutput::LineRoom() {
  if (!job_) return pending_;  // a file's lines go straight into its pending bytes
  printerLine_.clear();
  return printerLine_;
}

void ReportOutput::EndLine(size_t from) {
  std::string& to = job_ ? printerLine_ : pending_;
  // Done before the line end is added, or its CR and LF would turn into spaces as well.
  Printable(to.data() + from, to.data() + to.size());
  to += kLineEnd;
  if (job_) {
    ok_ = job_->Write(PrinterTextToUtf8(to));
  } else if (pending_.size() >= kFilePiece) {
    Flush();
  }
}

void ReportOutput::Printable(char* from, char* to) {
  // Written without a branch, so that the compiler does it many bytes at once.
  for (char& c : std::span<char>(from, to)) c = static_cast<uint8_t>(c) < 0x20 ? ' ' : c;
}

void ReportOutput::FormFeed() { Send("\f"); }

bool ReportOutput::Close() {
  bool fine = ok_;
  if (job_) {
    fine = job_->Finish() && fine;
    job_.reset();
  } else if (dos_) {
    Flush();
    // The file is closed first, so the handle is given back even after a failed write; ok_ is read
    // again because Flush may have just cleared it.
    fine = dos_->Close(file_) == dos::kOk && ok_;
    dos_ = nullptr;
    file_ = -1;
  } else {
    fine = false;
  }
  ok_ = false;
  pending_.clear();
  return fine;
}

}  // namespace varnelle
