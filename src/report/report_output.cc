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
  pending_.reserve(kFilePiece + 256);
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
  ok_ = dos_->Write(file_, pending_.data(), static_cast<uint32_t>(pending_.size()), &done) == dos::kOk &&
        done == pending_.size();
  pending_.clear();
}

void ReportOutput::WriteLine(std::string_view start, std::string_view rest) {
  if (!ok_) return;
  // A file's lines go straight into its pending bytes.
  std::string& to = job_ ? printerLine_ : pending_;
  if (job_) to.clear();
  const size_t from = to.size();
  to.append(start).append(rest);
  // A control byte from a damaged record would break the line or the page
  // (CR, LF, form feed) or shift the columns (tab): it prints as a space.
  // Written without a branch, so that the compiler does it many bytes at once.
  for (char& c : std::span<char>(to).subspan(from)) c = static_cast<uint8_t>(c) < 0x20 ? ' ' : c;
  to += "\r\n";
  if (job_) {
    ok_ = job_->Write(PrinterTextToUtf8(to));
  } else if (pending_.size() >= kFilePiece) {
    Flush();
  }
}

void ReportOutput::FormFeed() { Send("\f"); }

bool ReportOutput::Close() {
  bool fine = ok_;
  if (job_) {
    fine = job_->Finish() && fine;
    job_.reset();
  } else if (dos_) {
    Flush();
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
