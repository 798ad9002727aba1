// A shell command run to its end from a test, with standard input from
// /dev/null and its standard output and standard error read together: how the
// tests drive the scripts, installers and checkers around the programs.
#pragma once

#include <stdio.h>
#include <sys/wait.h>

#include <string>

namespace test_support {

struct ShellRun {
  int status = -1;     // the exit code; -1 when it did not exit normally
  std::string output;  // standard output and standard error
};

[[nodiscard]] inline ShellRun runShell(const std::string& command) {
  ShellRun run;
  FILE* pipe = ::popen(("(" + command + ") </dev/null 2>&1").c_str(), "r");
  if (pipe == nullptr) return run;
  char buf[4096];
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) run.output.append(buf, n);
  const int rc = ::pclose(pipe);
  run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return run;
}

}  // namespace test_support
