// One open file over a POSIX descriptor (see dos_file.h). Reads and writes go
// through pread/pwrite at the object's own position with 64-bit offsets, so a
// seek is only a number and positioning past the end is allowed as with lseek.
#define _FILE_OFFSET_BITS 64  // NOLINT: large files on 32-bit systems too

#include "dos/dos_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "dos/dos_path.h"

namespace dos {

namespace {

// Opens `path` with `flags`. O_NONBLOCK keeps the open itself from waiting on a
// FIFO; it is switched off again so that reads behave as on any file. Only
// regular files and devices are files here: a directory is 5.
DosError openDescriptor(const std::string& path, int flags, int& fd) {
  fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return fromErrno(errno, path.c_str());
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    const DosError e = S_ISDIR(st.st_mode) ? DosError::accessDenied : fromErrno(errno);
    ::close(fd);
    fd = -1;
    return e;
  }
  const int fl = ::fcntl(fd, F_GETFL);
  if (fl >= 0) (void)::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  return DosError::ok;
}

}  // namespace

DosFile::~DosFile() {
  if (fd_ >= 0) ::close(fd_);
}

DosFile::DosFile(DosFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      sequential_(std::exchange(other.sequential_, false)),
      position_(std::exchange(other.position_, 0)),
      name_(std::move(other.name_)) {}

DosFile& DosFile::operator=(DosFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    sequential_ = std::exchange(other.sequential_, false);
    position_ = std::exchange(other.position_, 0);
    name_ = std::move(other.name_);
  }
  return *this;
}

DosError DosFile::openResolved(std::string_view name, int flags) {
  if (isOpen()) (void)close();
  const std::string path = resolveName(name);
  const DosError e = openDescriptor(path, flags, fd_);
  if (e != DosError::ok) return e;
  position_ = 0;
  name_ = path;
  return DosError::ok;
}

DosError DosFile::open(std::string_view name, Access access) {
  return openResolved(name, access == Access::readOnly ? O_RDONLY : O_RDWR);
}

DosError DosFile::create(std::string_view name) {
  // DOS names know no case: an entry spelled otherwise is the file to replace.
  return openResolved(name, O_RDWR | O_CREAT | O_TRUNC);
}

DosError DosFile::createNew(std::string_view name) {
  return openResolved(name, O_RDWR | O_CREAT | O_EXCL);
}

DosError DosFile::createNoLink(std::string_view name) {
  const DosError e = openResolved(name, O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW);
  // O_NOFOLLOW says ELOOP for a link in the last place; that is a refusal.
  if (e != DosError::ok && isSymbolicLink(name)) return DosError::accessDenied;
  return e;
}

DosError DosFile::openStandardOutput() {
  if (isOpen()) (void)close();
  fd_ = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
  position_ = 0;
  name_ = "standard output";
  if (fd_ < 0) return fromErrno(errno);
  sequential_ = true;
  return DosError::ok;
}

DosError DosFile::read(void* dest, std::size_t count, std::size_t& got) {
  got = 0;
  if (!isOpen()) return DosError::invalidHandle;
  auto* out = static_cast<unsigned char*>(dest);
  while (got < count) {
    const ssize_t n = ::pread(fd_, out + got, count - got, static_cast<off_t>(position_));
    if (n < 0) {
      if (errno == EINTR) continue;
      // A failing disk is the run-time's read error, which shares code 100.
      return errno == EIO ? DosError::readPastEnd : fromErrno(errno);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
    position_ += n;
  }
  return DosError::ok;
}

DosError DosFile::readExact(void* dest, std::size_t count) {
  std::size_t got = 0;
  const DosError e = read(dest, count, got);
  if (e != DosError::ok) return e;
  return got == count ? DosError::ok : DosError::readPastEnd;
}

DosError DosFile::write(const void* src, std::size_t count) {
  if (!isOpen()) return DosError::invalidHandle;
  const auto* in = static_cast<const unsigned char*>(src);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = sequential_
                          ? ::write(fd_, in + done, count - done)
                          : ::pwrite(fd_, in + done, count - done, static_cast<off_t>(position_));
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EIO) return DosError::writeFailed;
      return fromErrno(errno);
    }
    if (n == 0) return DosError::writeFailed;
    done += static_cast<std::size_t>(n);
    position_ += n;
  }
  return DosError::ok;
}

DosError DosFile::seek(std::int64_t position) {
  if (!isOpen()) return DosError::invalidHandle;
  if (position < 0) return fromErrno(EINVAL);
  position_ = position;
  return DosError::ok;
}

DosError DosFile::truncate() {
  if (!isOpen()) return DosError::invalidHandle;
  while (::ftruncate(fd_, static_cast<off_t>(position_)) != 0) {
    if (errno != EINTR) return errno == EIO ? DosError::writeFailed : fromErrno(errno);
  }
  return DosError::ok;
}

DosError DosFile::size(std::int64_t& out) const {
  out = 0;
  if (!isOpen()) return DosError::invalidHandle;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return fromErrno(errno);
  out = static_cast<std::int64_t>(st.st_size);
  return DosError::ok;
}

bool DosFile::isRegularFile() const {
  struct stat st {};
  return isOpen() && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
}

DosError DosFile::close() {
  if (!isOpen()) return DosError::invalidHandle;
  const int rc = ::close(fd_);
  const int err = errno;
  fd_ = -1;
  sequential_ = false;
  position_ = 0;
  // Linux frees the descriptor even when close is interrupted; what close can
  // still report is a write that did not reach the disk.
  if (rc != 0 && err != EINTR) return err == EIO ? DosError::writeFailed : fromErrno(err);
  return DosError::ok;
}

}  // namespace dos
