// Directory search in the manner of DOS find-first/find-next (see dir_scan.h).
// The whole directory is read at find-first and sorted by name, so a scan sees
// one consistent snapshot and lists entries in the same order on every run.
#define _FILE_OFFSET_BITS 64  // NOLINT: large files on 32-bit systems too

#include "dos/dir_scan.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "dos/dos_path.h"
#include "text/ascii_case.h"

namespace dos {

namespace {

// Plain wildcard match: `*` any run of characters (dots included), `?` exactly
// one. Linear in practice: on a mismatch only the last star is moved on.
bool wildcardMatch(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0;
  std::size_t star = std::string_view::npos, starName = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' ||
         (pattern[p] != '*' && text::upperAscii(pattern[p]) == text::upperAscii(name[n])))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      starName = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// The attributes of `name` in the directory `dirFd`, as described in dir_scan.h.
DirEntry describe(int dirFd, const char* name) {
  DirEntry entry;
  entry.name = name;
  struct stat st {};
  // A dangling symbolic link is described by the link itself.
  if (::fstatat(dirFd, name, &st, 0) != 0 &&
      ::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
    st = {};
  }
  std::uint8_t a = 0;
  if (name[0] == '.') a |= attr::hidden;
  if (S_ISDIR(st.st_mode)) {
    a |= attr::directory;
  } else if (S_ISREG(st.st_mode)) {
    a |= attr::archive;
  } else {
    a |= attr::system;
  }
  if (::faccessat(dirFd, name, W_OK, AT_EACCESS) != 0) a |= attr::readOnly;
  entry.attributes = a;
  entry.size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::int64_t>(st.st_size);
  return entry;
}

}  // namespace

bool matchesPattern(std::string_view pattern, std::string_view name) {
  if (wildcardMatch(pattern, name)) return true;
  const bool nameHasDot = name.find('.') != std::string_view::npos;
  // As on DOS, "NAME.*" (and so "*.*") also takes a name without extension,
  // and "NAME." asks for exactly such a name.
  if (!nameHasDot && pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*") {
    return wildcardMatch(pattern.substr(0, pattern.size() - 2), name);
  }
  if (!nameHasDot && pattern.size() >= 2 && pattern.back() == '.') {
    return wildcardMatch(pattern.substr(0, pattern.size() - 1), name);
  }
  return false;
}

DosError findAll(std::string_view pattern, std::uint8_t mask, std::vector<DirEntry>& out) {
  out.clear();
  const std::string dirPart = directoryPart(pattern);
  const std::string leaf = toPosix(pattern.substr(dirPart.size()));
  const std::string dir = dirPart.empty() ? std::string(".") : resolveName(dirPart);

  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) {
    const DosError e = fromErrno(errno);
    return e == DosError::fileNotFound ? DosError::pathNotFound : e;
  }
  const int dirFd = ::dirfd(d);
  const std::uint8_t selective = attr::hidden | attr::system | attr::directory;
  errno = 0;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view name(e->d_name);
    if (name == "." || name == ".." || !matchesPattern(leaf, name)) continue;
    DirEntry entry = describe(dirFd, e->d_name);
    if ((entry.attributes & selective & ~mask) != 0) continue;
    out.push_back(std::move(entry));
  }
  ::closedir(d);
  if (out.empty()) return DosError::fileNotFound;
  std::sort(out.begin(), out.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return DosError::ok;
}

DosError DirScan::findFirst(std::string_view pattern, std::uint8_t mask) {
  index_ = 0;
  return findAll(pattern, mask, entries_);
}

DosError DirScan::findNext() {
  if (index_ + 1 >= entries_.size()) return DosError::noMoreFiles;
  ++index_;
  return DosError::ok;
}

}  // namespace dos
