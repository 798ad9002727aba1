// The file named on the command line (see named_list.h).
#include "list/named_list.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "dos/dos_file.h"
#include "dos/dos_path.h"

namespace list {

namespace {

constexpr std::size_t kBlock = std::size_t{64} * 1024;

std::string posixName(const std::string& path) { return dos::toPosix(dos::resolveName(path)); }

dos::SiteFailure openFailure(int err, const std::string& resolved, const std::string& path) {
  return dos::failureAt(dos::fromErrno(err, resolved.c_str()), dos::CheckSite::listOpen, path);
}

// The stream's bytes read once into `copy`.
NamedOpen copyStream(const std::string& path, TempCopy& copy, std::uint64_t limit) {
  const std::string resolved = posixName(path);
  // A FIFO's open waits for its writer, as any reader of it does.
  const int fd = ::open(resolved.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return {openFailure(errno, resolved, path), {}};
  NamedOpen result;
  // The temporary directory's failures are run-time errors, as an archive
  // member's copy has them.
  result.failure = copy.make();
  std::vector<char> block(kBlock);
  std::uint64_t copied = 0;
  while (!result.refused && result.failure.ok()) {
    const ssize_t n = ::read(fd, block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.failure = openFailure(errno, resolved, path);
      break;
    }
    if (n == 0) break;
    copied += static_cast<std::uint64_t>(n);
    if (copied > limit) {
      result.refused =
          refusal(path, "is no regular file, and more than the " + std::to_string(limit) +
                            " bytes a list may have came from it");
    } else {
      result.failure = copy.append(block.data(), static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return result;
}

}  // namespace

NamedKind namedKind(const std::string& path) {
  struct stat st {};
  if (::stat(posixName(path).c_str(), &st) != 0 || S_ISREG(st.st_mode)) return NamedKind::regular;
  return S_ISDIR(st.st_mode) ? NamedKind::directory : NamedKind::stream;
}

NamedOpen openNamedList(const std::string& path, NamedList& named, std::uint64_t limit) {
  named.path = path;
  named.kind = namedKind(path);
  named.copy.reset();
  switch (named.kind) {
    case NamedKind::regular: {
      // Opened once now, so that a missing or unreadable list is its run-time
      // error before anything else is looked at.
      dos::DosFile file;
      const dos::DosError opened = file.open(path, dos::Access::readOnly);
      if (opened == dos::DosError::ok) (void)file.close();
      return {dos::failureAt(opened, dos::CheckSite::listOpen, path), {}};
    }
    case NamedKind::directory:
      // No list: a directory cannot be opened as one.
      return {dos::failureAt(dos::DosError::accessDenied, dos::CheckSite::listOpen, path), {}};
    case NamedKind::stream:
      named.copy.emplace();
      return copyStream(path, *named.copy, limit);
  }
  return {};
}

}  // namespace list
