// Runs a check in a forked child whose descriptor limit leaves it only a few
// descriptors to open, as `ulimit -n` does to a program started with little
// room: an open past them fails with EMFILE. The check returns a text (its
// observations), which comes back through a pipe; gtest assertions in the
// child would be lost.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>

namespace test_support {

// Runs `check` in a child that may open `spare` more descriptors than it holds
// at the start; empty when the child did not report.
[[nodiscard]] inline std::optional<std::string> runWithSpareDescriptors(
    int spare, const std::function<std::string()>& check) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return std::nullopt;
  }
  if (pid == 0) {
    ::close(fds[0]);
    // Descriptors are handed out lowest first: with the limit just above the
    // lowest free one, exactly `spare` more can be opened.
    const int lowest = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (lowest < 0) ::_exit(1);
    ::close(lowest);
    rlimit l{};
    if (::getrlimit(RLIMIT_NOFILE, &l) != 0) ::_exit(1);
    l.rlim_cur = static_cast<rlim_t>(lowest + spare);
    if (::setrlimit(RLIMIT_NOFILE, &l) != 0) ::_exit(1);
    const std::string seen = "R" + check();
    std::size_t done = 0;
    while (done < seen.size()) {
      const ssize_t n = ::write(fds[1], seen.data() + done, seen.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) ::_exit(1);
      done += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string seen;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    seen.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || seen.empty()) return std::nullopt;
  return seen.substr(1);
}

}  // namespace test_support
