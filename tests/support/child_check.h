// Runs a check in a forked child under a limit the test process must not take
// on itself: few descriptors left to open (an open past them fails with
// EMFILE, as under `ulimit -n`), or files that may not grow past a size (a
// write past it fails with EFBIG, as on a full disk). The check returns a text
// (its observations), which comes back through a pipe; gtest assertions in the
// child would be lost.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <optional>
#include <string>

namespace test_support {

// Runs `prepare`, then `check` in a forked child; empty when the child did not
// report.
[[nodiscard]] inline std::optional<std::string> runInChild(
    const std::function<bool()>& prepare, const std::function<std::string()>& check) {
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
    if (!prepare()) ::_exit(1);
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

// Runs `check` in a child that may open `spare` more descriptors than it holds
// at the start.
[[nodiscard]] inline std::optional<std::string> runWithSpareDescriptors(
    int spare, const std::function<std::string()>& check) {
  return runInChild(
      [spare] {
        // Descriptors are handed out lowest first: with the limit just above
        // the lowest free one, exactly `spare` more can be opened.
        const int lowest = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (lowest < 0) return false;
        ::close(lowest);
        rlimit l{};
        if (::getrlimit(RLIMIT_NOFILE, &l) != 0) return false;
        l.rlim_cur = static_cast<rlim_t>(lowest + spare);
        return ::setrlimit(RLIMIT_NOFILE, &l) == 0;
      },
      check);
}

// Runs `check` in a child whose files may not grow past `limit` bytes, with
// SIGXFSZ ignored as the program ignores it: the write past the limit fails.
[[nodiscard]] inline std::optional<std::string> runWithFileSizeLimit(
    rlim_t limit, const std::function<std::string()>& check) {
  return runInChild(
      [limit] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit l{limit, limit};
        return ::setrlimit(RLIMIT_FSIZE, &l) == 0;
      },
      check);
}

}  // namespace test_support
