/*
 * Spawns a child process, waits for it to end and times both steps together on the steady clock.
 */
#include "bench/timed_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>

extern char** environ;

namespace varnelle {

double TimedRun(std::vector<std::string> args) {
  using Clock = std::chrono::steady_clock;
  std::vector<char*> argv;
  // The pointers borrow the strings of args, which must stay unchanged until the spawn.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  Clock::time_point start = Clock::now();
  pid_t pid;
  int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  double taken = std::chrono::duration<double>(Clock::now() - start).count();
  // Death by a signal or a nonzero exit gives -1, so a grep that matches nothing (exit 1) counts
  // as failed.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? taken : -1;
}

}  // namespace varnelle
