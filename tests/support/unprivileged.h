// Runs a permission-sensitive check as an ordinary user. Root passes every
// permission check, so a test of a refused read or write proves nothing as
// root. When the tests run as root, the check runs in a forked child that
// hands the scratch directory to "nobody" (uid and gid 65534), drops to that
// user for good, runs the check and sends its observations back through a
// pipe; the test then asserts on them in its own process. When the tests do
// not run as root, the check simply runs in place.
//
// A check is a callable without arguments returning a std::tuple of integers,
// enumerations, bools and std::strings. It must not use gtest assertions: in
// the child they would be lost.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <tuple>
#include <type_traits>
#include <utility>

namespace test_support {

// The user and group "nobody".
inline constexpr uid_t kNobodyUid = 65534;
inline constexpr gid_t kNobodyGid = 65534;

// What running a check gave.
template <class Seen>
struct UnprivilegedRun {
  std::optional<Seen> seen;  // the check's observations, when it ran
  bool skipped = false;      // privileges could not be dropped here
  std::string reason;        // why it was skipped, or what went wrong in the child
};

namespace unprivileged_detail {

template <class T>
inline constexpr bool isField =
    std::is_same_v<T, std::string> || std::is_integral_v<T> || std::is_enum_v<T>;

inline void putU64(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline bool getU64(const std::string& in, std::size_t& at, std::uint64_t& v) {
  if (in.size() - at < 8) return false;
  v = 0;
  for (int i = 0; i < 8; ++i)
    v |= std::uint64_t{static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)])} << (8 * i);
  at += 8;
  return true;
}

// Numbers travel as 8 little-endian bytes, strings as their length and bytes.
template <class T>
void put(std::string& out, const T& v) {
  if constexpr (std::is_same_v<T, std::string>) {
    putU64(out, v.size());
    out += v;
  } else if constexpr (std::is_enum_v<T>) {
    put(out, static_cast<std::underlying_type_t<T>>(v));
  } else if constexpr (std::is_same_v<T, bool>) {
    putU64(out, v ? 1u : 0u);
  } else {
    putU64(out, static_cast<std::uint64_t>(v));
  }
}

template <class T>
bool get(const std::string& in, std::size_t& at, T& v) {
  std::uint64_t raw = 0;
  if (!getU64(in, at, raw)) return false;
  if constexpr (std::is_same_v<T, std::string>) {
    if (in.size() - at < raw) return false;
    v = in.substr(at, static_cast<std::size_t>(raw));
    at += static_cast<std::size_t>(raw);
  } else if constexpr (std::is_enum_v<T>) {
    v = static_cast<T>(static_cast<std::underlying_type_t<T>>(raw));
  } else if constexpr (std::is_same_v<T, bool>) {
    v = raw != 0;
  } else {
    v = static_cast<T>(raw);
  }
  return true;
}

template <class... T>
std::string encode(const std::tuple<T...>& seen) {
  static_assert((isField<T> && ...), "observations are integers, enumerations, bools or strings");
  std::string out;
  std::apply([&](const T&... field) { (put(out, field), ...); }, seen);
  return out;
}

template <class... T>
bool decode(const std::string& in, std::tuple<T...>& seen) {
  std::size_t at = 0;
  const bool whole = std::apply([&](T&... field) { return (get(in, at, field) && ...); }, seen);
  return whole && at == in.size();
}

// Hands `dir` and everything in it to nobody (links themselves, never what
// they point to), then drops to nobody for good. Empty when done, else why not.
inline std::string becomeNobody(const std::string& dir) {
  auto failed = [](const std::string& what) { return what + ": " + std::strerror(errno); };
  if (::lchown(dir.c_str(), kNobodyUid, kNobodyGid) != 0) return failed("chown " + dir);
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().string();
    if (::lchown(name.c_str(), kNobodyUid, kNobodyGid) != 0) return failed("chown " + name);
  }
  if (ec) return "cannot walk " + dir + ": " + ec.message();
  if (::setgroups(0, nullptr) != 0) return failed("setgroups");
  if (::setgid(kNobodyGid) != 0) return failed("setgid(65534)");
  if (::setuid(kNobodyUid) != 0) return failed("setuid(65534)");
  if (::getuid() != kNobodyUid || ::geteuid() != kNobodyUid || ::getgid() != kNobodyGid ||
      ::getegid() != kNobodyGid)
    return "the user and group ids did not become 65534";
  if (::setuid(0) == 0) return "root could be regained after dropping to 65534";
  if (::access(dir.c_str(), X_OK) != 0) return failed("uid 65534 cannot enter " + dir);
  return {};
}

inline void writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

inline std::string readAll(int fd) {
  std::string bytes;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return bytes;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
}

}  // namespace unprivileged_detail

// Runs `check` with the permissions of an ordinary user who owns `dir` (the
// test's scratch directory) and everything in it; see the top of this file.
// As root, `skipped` is set when this system does not let privileges be
// dropped; a child that crashes or throws leaves `seen` empty with a reason.
template <class Check>
auto runUnprivileged(const std::string& dir, Check check) {
  using Seen = std::invoke_result_t<Check&>;
  UnprivilegedRun<Seen> run;
  if (::geteuid() != 0) {
    run.seen = check();
    return run;
  }
  namespace d = unprivileged_detail;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    run.reason = std::string("pipe: ") + std::strerror(errno);
    return run;
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    run.reason = std::string("fork: ") + std::strerror(errno);
    ::close(fds[0]);
    ::close(fds[1]);
    return run;
  }
  if (pid == 0) {
    // The child: one letter says what follows ('R' observations, 'S' the
    // reason to skip, 'F' a failure), and _exit keeps the parent's scratch
    // directories and test state from being cleaned up twice.
    ::close(fds[0]);
    std::string report;
    const std::string why = d::becomeNobody(dir);
    if (!why.empty()) {
      report = "S" + why;
    } else {
      try {
        report = "R" + d::encode(check());
      } catch (const std::exception& e) {
        report = std::string("Fthe check threw: ") + e.what();
      } catch (...) {
        report = "Fthe check threw";
      }
    }
    d::writeAll(fds[1], report);
    ::_exit(0);
  }
  ::close(fds[1]);
  const std::string report = d::readAll(fds[0]);
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    run.reason = WIFSIGNALED(status)
                     ? "the unprivileged child died of signal " + std::to_string(WTERMSIG(status))
                     : "the unprivileged child failed";
  } else if (report.empty()) {
    run.reason = "the unprivileged child reported nothing";
  } else if (report[0] == 'S') {
    run.skipped = true;
    run.reason = "cannot drop root privileges: " + report.substr(1);
  } else if (report[0] == 'R') {
    Seen seen;
    if (d::decode(report.substr(1), seen))
      run.seen = std::move(seen);
    else
      run.reason = "the unprivileged child's report is cut short";
  } else {
    run.reason = report.substr(1);
  }
  return run;
}

}  // namespace test_support
