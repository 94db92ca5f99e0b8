// A printer for tests: every job's text lands in one PrintedJobs, which can
// also make the printer absent or failing.
#ifndef VARNELLE_TESTS_SUPPORT_CAPTURING_PRINTER_H_
#define VARNELLE_TESTS_SUPPORT_CAPTURING_PRINTER_H_

#include <memory>
#include <string>
#include <string_view>

#include "platform/printer.h"

namespace varnelle {

struct PrintedJobs {
  std::string text;
  int finished = 0;
  bool available = true;
  bool refuse_writes = false;
  bool fail_finish = false;
};

class CapturingPrinter : public PrinterFactory {
 public:
  explicit CapturingPrinter(PrintedJobs& jobs) : jobs_(jobs) {}
  std::unique_ptr<PrinterJob> Start() override {
    if (!jobs_.available) return nullptr;
    return std::make_unique<Job>(jobs_);
  }

 private:
  struct Job : PrinterJob {
    explicit Job(PrintedJobs& jobs) : jobs(jobs) {}
    bool Write(std::string_view utf8) override {
      if (jobs.refuse_writes) return false;
      jobs.text += utf8;
      return true;
    }
    bool Finish() override {
      ++jobs.finished;
      return !jobs.fail_finish;
    }
    PrintedJobs& jobs;
  };
  PrintedJobs& jobs_;
};

}  // namespace varnelle

#endif  // VARNELLE_TESTS_SUPPORT_CAPTURING_PRINTER_H_
