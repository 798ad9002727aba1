// The unnamed temporary file (see temp_copy.h).
#include "list/temp_copy.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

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

}  // namespace

bool TempCopy::make(std::string& why) {
  dir_ = temporaryDirectory();
  fd_ = ::open(dir_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    // A file system without unnamed files: a name that goes at once.
    std::string pattern = dir_ + "/quobrix-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ >= 0) ::unlink(name.data());
  }
  if (fd_ < 0) {
    why = std::strerror(errno);
    return false;
  }
  return true;
}

bool TempCopy::append(const void* bytes, std::size_t count, std::string& why) {
  const char* p = static_cast<const char*>(bytes);
  while (count > 0) {
    const ssize_t n = ::write(fd_, p, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      why = std::strerror(n < 0 ? errno : ENOSPC);
      return false;
    }
    p += n;
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

std::uint64_t TempCopy::freeSpace() const {
  struct statvfs fs {};
  if (::fstatvfs(fd_, &fs) != 0) return 0;
  return static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
}

std::string TempCopy::path() const { return "/proc/self/fd/" + std::to_string(fd_); }

}  // namespace list
