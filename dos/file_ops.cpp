// Operations on named entries: the no-replace rename, erase, make directory,
// the file-exists, same-file and directory tests, the size of a named entry, and the
// unique-name service (see dos_file.h).
#define _FILE_OFFSET_BITS 64  // NOLINT: large files on 32-bit systems too

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <utility>

#include "dos/dos_file.h"
#include "dos/dos_path.h"
#include "dos/rename_by_link.h"

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace dos {

namespace {

// renameat2 with RENAME_NOREPLACE, or -1 with errno ENOSYS where the system
// headers do not know the call.
int renameNoReplaceSyscall(const char* from, const char* to) {
#ifdef SYS_renameat2
  return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE));
#else
  (void)from;
  (void)to;
  errno = ENOSYS;
  return -1;
#endif
}

// The names a unique file may get: eight of these, no extension.
constexpr char kNameChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int kUniqueTries = 100;

// A generator seeded from the kernel's random source, so that two processes
// started in the same moment do not walk through the same names.
std::mt19937_64 seededGenerator() {
  std::uint64_t seed = 0;
  if (::getrandom(&seed, sizeof seed, 0) != static_cast<ssize_t>(sizeof seed)) {
    seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           (static_cast<std::uint64_t>(::getpid()) << 32);
  }
  return std::mt19937_64(seed);
}

// A rename's ENOENT is 3 when the directory of either name is missing, else 2.
DosError renameError(int err, const std::string& source, const std::string& target) {
  const DosError e = fromErrno(err, target.c_str());
  return e == DosError::fileNotFound ? fromErrno(err, source.c_str()) : e;
}

}  // namespace

DosError renameNoReplace(std::string_view from, std::string_view to) {
  const std::string source = resolveName(from);
  // A target spelled otherwise than an existing entry is that entry, as on DOS:
  // 5.msg must not slip in beside 5.MSG.
  const std::string target = resolveName(to);
  if (renameNoReplaceSyscall(source.c_str(), target.c_str()) == 0) return DosError::ok;
  const int err = errno;
  if (err != EINVAL && err != ENOSYS) {
    return renameError(err, source, target);
  }
  return detail::renameByLink(source, target);
}

DosError detail::renameByLink(const std::string& source, const std::string& target) {
  // link() refuses an existing target just as atomically as the flag does;
  // the old name is removed only once the new one is in place.
  if (::link(source.c_str(), target.c_str()) != 0) return renameError(errno, source, target);
  if (::unlink(source.c_str()) != 0) {
    const int unlinkErr = errno;
    (void)::unlink(target.c_str());  // leave one name, not two
    return fromErrno(unlinkErr, source.c_str());
  }
  return DosError::ok;
}

DosError erase(std::string_view name) {
  const std::string path = resolveName(name);
  if (::unlink(path.c_str()) != 0) return fromErrno(errno, path.c_str());
  return DosError::ok;
}

DosError makeDirectory(std::string_view name) {
  // Resolved whole: a directory that exists under another spelling is there
  // already (5), as on DOS, rather than made a second time beside it.
  std::string path = resolveName(name);
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  if (::mkdir(path.c_str(), 0777) != 0) return fromErrno(errno, path.c_str());
  return DosError::ok;
}

DosError fileExists(std::string_view name, bool& exists) {
  exists = false;
  if (name.empty()) return DosError::ok;
  const std::string path = resolveName(name);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // ENOENT also stands for a dangling symbolic link.
    if (errno == ENOENT || errno == ENOTDIR) return DosError::ok;
    return fromErrno(errno, path.c_str());
  }
  struct stat st {};
  const bool statted = ::fstat(fd, &st) == 0;
  const int err = errno;
  ::close(fd);
  if (!statted) return fromErrno(err);
  if (S_ISDIR(st.st_mode)) return DosError::accessDenied;
  exists = true;
  return DosError::ok;
}

DosError fileSize(std::string_view name, std::int64_t& out) {
  out = 0;
  const std::string path = resolveName(name);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return fromErrno(errno, path.c_str());
  out = static_cast<std::int64_t>(st.st_size);
  return DosError::ok;
}

DosError modifiedAt(std::string_view name, std::int64_t& out) {
  out = 0;
  const std::string path = resolveName(name);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return fromErrno(errno, path.c_str());
  out = static_cast<std::int64_t>(st.st_mtime);
  return DosError::ok;
}

bool sameFile(std::string_view a, std::string_view b) {
  struct stat sa {};
  struct stat sb {};
  return !a.empty() && !b.empty() && ::stat(resolveName(a).c_str(), &sa) == 0 &&
         ::stat(resolveName(b).c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

bool isSymbolicLink(std::string_view name) {
  if (name.empty()) return false;
  const std::string path = resolveName(name);
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool isDirectoryExactly(std::string_view name) {
  struct stat st {};
  return !name.empty() && ::stat(toPosix(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

DosError makeDirectoryExactly(std::string_view name) {
  const std::string path = toPosix(name);
  if (::mkdir(path.c_str(), 0777) != 0) return fromErrno(errno, path.c_str());
  return DosError::ok;
}

bool isLinkLoop(std::string_view name) {
  if (!isSymbolicLink(name)) return false;
  struct stat st {};
  return ::stat(resolveName(name).c_str(), &st) != 0 && errno == ELOOP;
}

bool isDirectory(std::string_view name) {
  if (name.empty()) return false;
  const std::string path = resolveName(name);
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

DosError createUniqueFile(std::string_view dir, std::string& out) {
  out.clear();
  std::string prefix;
  if (!dir.empty()) {
    prefix = resolveName(dir);
    if (prefix.back() != '/') prefix += '/';
  }
  std::mt19937_64 source = seededGenerator();
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kNameChars - 2);
  for (int attempt = 0; attempt < kUniqueTries; ++attempt) {
    std::string candidate = prefix;
    for (int i = 0; i < 8; ++i) candidate += kNameChars[pick(source)];
    const int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      if (::close(fd) != 0 && errno != EINTR) {
        const int err = errno;
        (void)::unlink(candidate.c_str());
        return fromErrno(err);
      }
      out = std::move(candidate);
      return DosError::ok;
    }
    // Only a name that is taken is worth another try; a missing or
    // read-only directory fails the same way every time.
    if (errno != EEXIST) return fromErrno(errno, candidate.c_str());
  }
  return DosError::accessDenied;
}

}  // namespace dos
