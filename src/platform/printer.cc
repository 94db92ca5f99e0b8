#include "platform/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/dos_path.h"
#include "text/cp437.h"

extern char** environ;

namespace varnelle {

namespace {

// Writes all of data to a pipe whose reader may be gone. SIGPIPE is held back
// for the call so that a dead spooler gives an error instead of ending us.
bool WriteToPipe(int fd, std::string_view data) {
  sigset_t pipe_signal, old_mask, pending;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &old_mask);
  sigpending(&pending);
  bool was_pending = sigismember(&pending, SIGPIPE) == 1;

  bool ok = true;
  while (!data.empty()) {
    ssize_t n = write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      // A blocking write to a pipe fails otherwise only with EPIPE, which
      // raised a SIGPIPE of its own unless one was waiting already.
      if (!was_pending) {
        timespec no_wait{};
        sigtimedwait(&pipe_signal, nullptr, &no_wait);
      }
      ok = false;
      break;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
  return ok;
}

class SpoolerJob : public PrinterJob {
 public:
  SpoolerJob(pid_t pid, int pipe_fd) : pid_(pid), pipe_fd_(pipe_fd) {}
  ~SpoolerJob() override { Finish(); }

  bool Write(std::string_view utf8) override { return pipe_fd_ >= 0 && WriteToPipe(pipe_fd_, utf8); }

  bool Finish() override {
    if (pid_ < 0) return finished_ok_;
    close(pipe_fd_);
    pipe_fd_ = -1;
    int status = 0;
    pid_t r;
    do {
      r = waitpid(pid_, &status, 0);
    } while (r < 0 && errno == EINTR);
    pid_ = -1;
    finished_ok_ = r >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return finished_ok_;
  }

 private:
  pid_t pid_;
  int pipe_fd_;
  bool finished_ok_ = false;
};

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

bool IsPrinterDeviceName(std::string_view name) {
  std::string upper = DosUpper(name);
  return upper == "PRN" || upper == "PRN:";
}

std::string PrinterTextToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() + cp437.size() / 4);
  for (char c : cp437) {
    if (c == '\t' || c == '\n' || c == '\f' || c == '\r') {
      out += c;
    } else {
      AppendUtf8(kCp437ToUnicode[static_cast<unsigned char>(c)], &out);
    }
  }
  return out;
}

std::unique_ptr<SpoolerPrinterFactory> SpoolerPrinterFactory::FromEnvironment() {
  const char* path = getenv("PATH");
  return std::make_unique<SpoolerPrinterFactory>(path ? path : "");
}

std::string SpoolerPrinterFactory::FindSpooler() const {
  for (const char* program : {"lp", "lpr"}) {
    std::string_view dirs = search_path_;
    while (true) {
      size_t colon = dirs.find(':');
      const std::string_view dir = dirs.substr(0, colon);
      // An empty or relative entry would run a program from the directory
      // the user happens to work in.
      if (dir.starts_with('/')) {
        std::string candidate = std::string(dir) + "/" + program;
        if (IsExecutableFile(candidate)) return candidate;
      }
      if (colon == std::string_view::npos) break;
      dirs.remove_prefix(colon + 1);
    }
  }
  return "";
}

std::unique_ptr<PrinterJob> SpoolerPrinterFactory::Start() {
  std::string program = FindSpooler();
  if (program.empty()) return nullptr;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return nullptr;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);

  // The child starts with no signal blocked, and SIGPIPE and SIGXFSZ (which
  // the program ignores) at their defaults.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  char* argv[] = {program.data(), nullptr};
  pid_t pid = -1;
  int failed = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[0]);
  if (failed != 0) {
    close(fds[1]);
    return nullptr;
  }
  return std::make_unique<SpoolerJob>(pid, fds[1]);
}

}  // namespace varnelle
