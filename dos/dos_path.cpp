// Built names (either separator, any case) turned into the names the Linux
// file system knows, and the pieces of a name (see dos_path.h).
#include "dos/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>

#include "text/ascii_case.h"

namespace dos {

namespace {

// Names match without regard to case in the ASCII letters only.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (text::upperAscii(a[i]) != text::upperAscii(b[i])) return false;
  }
  return true;
}

bool hasLetter(std::string_view s) {
  for (char c : s) {
    if (text::isAsciiLetter(c)) return true;
  }
  return false;
}

// The entry of `dir` that equals `component` without regard to case. When
// several do (a Linux directory may hold both "a.msg" and "A.MSG"), the one
// that sorts first by bytes is taken, so the choice does not depend on the
// order the directory happens to list them in.
std::optional<std::string> findIgnoringCase(const std::string& dir, std::string_view component) {
  if (!hasLetter(component)) return std::nullopt;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view entry(e->d_name);
    if (!equalsIgnoringCase(entry, component)) continue;
    if (!best || entry < *best) best = std::string(entry);
  }
  ::closedir(d);
  return best;
}

bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Length of `path` without one trailing separator (a lone separator stays).
std::size_t withoutTrailingSeparator(std::string_view path) {
  if (path.size() > 1 && isSeparator(path.back())) return path.size() - 1;
  return path.size();
}

std::size_t lastSeparator(std::string_view path) { return path.find_last_of("\\/"); }

}  // namespace

std::string toPosix(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

std::string resolveName(std::string_view name) {
  std::string path = toPosix(name);
  if (path.empty() || exists(path)) return path;

  std::string out;
  std::size_t i = 0;
  if (path[0] == '/') {
    out = "/";
    i = 1;
  }
  bool resolving = true;
  while (i <= path.size()) {
    std::size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    std::string component = path.substr(i, j - i);
    if (resolving && !component.empty() && component != "." && component != "..") {
      if (!exists(out + component)) {
        // Only a component that is really missing is looked up; one we may
        // not look at (EACCES) or whose parent is no directory stays as given.
        const int err = errno;
        std::optional<std::string> found;
        if (err == ENOENT) found = findIgnoringCase(out, component);
        if (found) {
          component = *found;
        } else {
          resolving = false;
        }
      }
    }
    out += component;
    if (j < path.size()) out += '/';
    i = j + 1;
  }
  return out;
}

std::string resolveDirectories(std::string_view name) {
  const std::string_view trimmed = name.substr(0, withoutTrailingSeparator(name));
  const std::size_t sep = lastSeparator(trimmed);
  if (sep == std::string_view::npos) return toPosix(trimmed);
  return resolveName(trimmed.substr(0, sep + 1)) + toPosix(trimmed.substr(sep + 1));
}

std::string lastComponent(std::string_view path) {
  const std::string_view trimmed = path.substr(0, withoutTrailingSeparator(path));
  const std::size_t sep = lastSeparator(trimmed);
  if (sep == std::string_view::npos) return std::string(trimmed);
  return std::string(trimmed.substr(sep + 1));
}

std::string baseName(std::string_view path) {
  std::string name = lastComponent(path);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  return name;
}

std::string directoryPart(std::string_view path) {
  const std::string_view trimmed = path.substr(0, withoutTrailingSeparator(path));
  const std::size_t sep = lastSeparator(trimmed);
  if (sep == std::string_view::npos) return std::string();
  return std::string(trimmed.substr(0, sep + 1));
}

}  // namespace dos
