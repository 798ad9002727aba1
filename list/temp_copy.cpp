// The unnamed temporary file (see temp_copy.h).
#include "list/temp_copy.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

#include "dos/dos_error.h"

namespace list {

TempCopy::~TempCopy() {
  if (fd_ >= 0) ::close(fd_);
}

TempCopy::TempCopy(TempCopy&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), dir_(std::move(other.dir_)) {}

TempCopy& TempCopy::operator=(TempCopy&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    dir_ = std::move(other.dir_);
  }
  return *this;
}

namespace {

// The directory temporary files go to: $TMPDIR when set and not empty, else /tmp.
std::string temporaryDirectory() {
  const char* dir = std::getenv("TMPDIR");
  return dir != nullptr && *dir != '\0' ? dir : "/tmp";
}

// A name made and removed at once, for a file system without unnamed files.
// The signals that end the program wait meanwhile, so that none of them can
// come between the two and leave the name behind.
int madeAndUnnamed(const std::string& dir) {
  std::string pattern = dir + "/quobrix-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  sigset_t all;
  sigset_t before;
  ::sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, &before);
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  const int savedErrno = errno;
  if (fd >= 0) ::unlink(name.data());
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  errno = savedErrno;
  return fd;
}

dos::SiteFailure createFailure(int err, const std::string& dir) {
  // What is missing is the directory itself: a path not found (3), not a file.
  const dos::DosError code = err == ENOENT ? dos::DosError::pathNotFound : dos::fromErrno(err);
  dos::SiteFailure f = dos::failureAt(code, dos::CheckSite::tempCopyCreate, dir);
  if (code == dos::DosError::pathNotFound) {
    f.reason = "no such directory for temporary files (TMPDIR)";
  } else if (code == dos::DosError::accessDenied) {
    f.reason = "no temporary file may be made there (TMPDIR)";
  }
  return f;
}

}  // namespace

dos::SiteFailure TempCopy::make() {
  dir_ = temporaryDirectory();
  fd_ = ::open(dir_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    fd_ = madeAndUnnamed(dir_);
  }
  if (fd_ < 0) return createFailure(errno, dir_);
  return {};
}

dos::SiteFailure TempCopy::append(const void* bytes, std::size_t count) {
  const char* p = static_cast<const char*>(bytes);
  while (count > 0) {
    const ssize_t n = ::write(fd_, p, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const dos::DosError code = n < 0 ? dos::fromErrno(errno) : dos::DosError::writeFailed;
      dos::SiteFailure f = dos::failureAt(code, dos::CheckSite::tempCopyWrite, dir_);
      f.reason = "the temporary copy of the list could not be written";
      if (code == dos::DosError::writeFailed) f.reason += " (the disk may be full)";
      return f;
    }
    p += n;
    count -= static_cast<std::size_t>(n);
  }
  return {};
}

std::uint64_t TempCopy::freeSpace() const {
  struct statvfs fs {};
  if (::fstatvfs(fd_, &fs) != 0) return 0;
  return static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
}

std::string TempCopy::path() const { return "/proc/self/fd/" + std::to_string(fd_); }

}  // namespace list
