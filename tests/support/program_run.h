// A program run to its end without a terminal, as from a script: standard
// input from a file (or /dev/null), standard output and standard error read
// apart, in a working directory with variables added to the environment. A
// run that does not end within the limit is killed and said so: the limit
// only guards against a hang, it measures no speed.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

namespace test_support {

struct ProgramRun {
  int status = -1;  // the exit code; -1 when it did not exit normally
  std::string output;
  std::string errors;
  bool timedOut = false;
};

struct ProgramOptions {
  std::vector<std::string> argv;                         // argv[0] is the program's path
  std::string workDir;                                   // empty: the test's own
  std::string input = "/dev/null";                       // the file standard input is opened from
  std::vector<std::pair<std::string, std::string>> env;  // set (or replaced)
  std::vector<std::string> unset;                        // removed
  int limitMs = 20000;
};

[[nodiscard]] inline ProgramRun runProgram(const ProgramOptions& o) {
  ProgramRun run;
  int out[2];
  int err[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return run;
  if (::pipe2(err, O_CLOEXEC) != 0) return run;
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (!o.workDir.empty() && ::chdir(o.workDir.c_str()) != 0) ::_exit(126);
    const int in = ::open(o.input.c_str(), O_RDONLY);
    if (in < 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    // No controlling terminal: the program meets no terminal anywhere.
    ::setsid();
    for (const auto& [name, value] : o.env) ::setenv(name.c_str(), value.c_str(), 1);
    for (const std::string& name : o.unset) ::unsetenv(name.c_str());
    std::vector<char*> args;
    for (const std::string& a : o.argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  if (pid < 0) {
    ::close(out[0]);
    ::close(err[0]);
    return run;
  }
  timespec start{};
  ::clock_gettime(CLOCK_MONOTONIC, &start);
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* into[2] = {&run.output, &run.errors};
  int open = 2;
  while (open > 0) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const long elapsed =
        (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
    if (elapsed >= o.limitMs) {
      run.timedOut = true;
      ::kill(pid, SIGKILL);
      break;
    }
    if (::poll(fds, 2, static_cast<int>(o.limitMs - elapsed)) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buf[4096];
      const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        into[i]->append(buf, static_cast<std::size_t>(n));
      } else {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (const pollfd& f : fds)
    if (f.fd >= 0) ::close(f.fd);
  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  return run;
}

}  // namespace test_support
