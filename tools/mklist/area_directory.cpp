// Reading an area's directory (see area_directory.h).
#include "tools/mklist/area_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "text/ascii_case.h"
#include "tools/mklist/failure.h"
#include "tools/mklist/messages.h"

namespace mklist {
namespace {

constexpr const char* kNotFollowed = "a symbolic link, not followed (--follow-links follows it)";

// The directory's descriptor, kept open while its entries are read.
class OpenDirectory {
 public:
  explicit OpenDirectory(DIR* d) : dir_(d) {}
  ~OpenDirectory() { ::closedir(dir_); }
  OpenDirectory(const OpenDirectory&) = delete;
  OpenDirectory& operator=(const OpenDirectory&) = delete;
  [[nodiscard]] DIR* get() const { return dir_; }
  [[nodiscard]] int fd() const { return ::dirfd(dir_); }

 private:
  DIR* dir_;
};

[[noreturn]] void cannotRead(const std::string& where, const std::string& dir, int error) {
  fail(kIoError, where + ": cannot read the directory " + dir + ": " + std::strerror(error));
}

bool isLink(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The bytes of the regular file `name` in the directory `dirFd`; none when it
// is no longer a regular file (or, not following links, became a link).
std::optional<std::string> readEntry(int dirFd, const std::string& name, const std::string& path,
                                     bool followLinks) {
  // Non-blocking: a FIFO put in its place must not stop the run.
  const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW);
  const int fd = ::openat(dirFd, name.c_str(), flags);
  if (fd < 0) {
    if (!followLinks && errno == ELOOP) return std::nullopt;
    ioFailure("cannot open", path);
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string data;
  char buf[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      errno = error;
      ioFailure("cannot read", path);
    }
    if (n == 0) break;
    data.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return data;
}

bool isFilesBbs(std::string_view name) { return text::lowerCase(name) == "files.bbs"; }

}  // namespace

AreaDirectory readAreaDirectory(const std::string& dir, const std::string& where,
                                bool followLinks) {
  AreaDirectory area;
  const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW);
  const int fd = ::open(dir.c_str(), flags);
  if (fd < 0) {
    const int error = errno;
    if (!followLinks && isLink(dir)) {
      warn(where + ": the area's directory " + dir + " is " + kNotFollowed +
           "; the area is left out");
      area.leftOut = true;
      return area;
    }
    cannotRead(where, dir, error);
  }
  DIR* const d = ::fdopendir(fd);
  if (d == nullptr) {
    const int error = errno;
    ::close(fd);
    cannotRead(where, dir, error);
  }
  const OpenDirectory open(d);
  std::vector<std::string> bbsNames;
  for (;;) {
    errno = 0;
    const dirent* const entry = ::readdir(open.get());
    if (entry == nullptr) {
      if (errno != 0) cannotRead(where, dir, errno);
      break;
    }
    const std::string name = entry->d_name;
    if (name.empty() || name[0] == '.') continue;
    const std::string path = dir + "/" + name;
    struct stat st {};
    if (::fstatat(open.fd(), name.c_str(), &st, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) != 0) {
      // Gone since the directory was read, or (followed) a link to nothing.
      const int error = errno;
      if (error != ENOENT || isLink(path)) {
        warn(path + ": " + std::strerror(error) + "; the file is not listed");
      }
      continue;
    }
    const bool bbs = isFilesBbs(name);
    if (S_ISLNK(st.st_mode)) {
      warn(path + ": " + kNotFollowed +
           (bbs ? "; not read as the area's descriptions" : "; the file is not listed"));
      continue;
    }
    if (!S_ISREG(st.st_mode)) continue;
    if (bbs) {
      bbsNames.push_back(name);
      continue;
    }
    area.files.push_back(
        {name, text::lowerCase(name), static_cast<long long>(st.st_size), st.st_mtime, false});
  }
  std::sort(area.files.begin(), area.files.end(), [](const DiskFile& a, const DiskFile& b) {
    return a.key != b.key ? a.key < b.key : a.name < b.name;
  });
  // Of several spellings, the first in byte order; one that stopped being a
  // regular file since gives way to the next.
  std::sort(bbsNames.begin(), bbsNames.end());
  for (const std::string& name : bbsNames) {
    const std::string path = dir + "/" + name;
    std::optional<std::string> bytes = readEntry(open.fd(), name, path, followLinks);
    if (!bytes) continue;
    area.descriptionsPath = path;
    area.descriptions = std::move(*bytes);
    break;
  }
  return area;
}

}  // namespace mklist
