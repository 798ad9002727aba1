// Reading the colour count out of a compiled terminfo entry (see terminfo.h).
// The layout, from term(5): a header of six little-endian 16-bit numbers
// (magic, then the sizes of the names, the booleans, the numbers, the string
// offsets and the string table), the names, the booleans, a pad byte when that
// leaves an odd offset, then the numbers: 16-bit for magic 0432, 32-bit for
// magic 01036. max_colors is number 13. The string offsets (16-bit in both
// formats) follow the numbers, then the string table; cursor_address (cup) is
// string 10.
#include "console/terminfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "text/ascii_case.h"
#include "text/numbers.h"

namespace console {

namespace {

constexpr int kMagic16 = 0432;
constexpr int kMagic32 = 01036;
constexpr std::size_t kHeaderBytes = 12;
constexpr int kMaxColoursIndex = 13;
constexpr int kCursorAddressIndex = 10;  // cup
// Compiled entries are a few kilobytes; a bigger file is no entry of ours.
constexpr std::size_t kMostEntryBytes = 1 << 16;

int little16(std::string_view b, std::size_t at) {
  const auto v = static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                            static_cast<unsigned char>(b[at + 1]) << 8);
  return static_cast<std::int16_t>(v);
}

std::int32_t little32(std::string_view b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i)
    v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return static_cast<std::int32_t>(v);
}

// The bytes of a regular file (a FIFO or a device of that name is no entry and
// must not block the start); empty when it cannot be read.
std::optional<std::string> readSmallFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::optional<std::string> bytes;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    bytes.emplace();
    char buf[4096];
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0) bytes.reset();
      if (n <= 0) break;
      bytes->append(buf, static_cast<std::size_t>(n));
      if (bytes->size() > kMostEntryBytes) break;
    }
  }
  ::close(fd);
  return bytes;
}

}  // namespace

namespace {

// Where the parts of a compiled entry lie, checked against its size.
struct EntryLayout {
  std::size_t numbers = 0;  // the first number
  std::size_t width = 2;    // of a number
  int numCount = 0;
  std::size_t strings = 0;  // the first string offset
  int strCount = 0;
  std::size_t table = 0;  // the string table
  int tableBytes = 0;
};

std::optional<EntryLayout> layoutOf(std::string_view entry) {
  if (entry.size() < kHeaderBytes) return std::nullopt;
  const int magic = little16(entry, 0);
  if (magic != kMagic16 && magic != kMagic32) return std::nullopt;
  const int nameBytes = little16(entry, 2);
  const int boolCount = little16(entry, 4);
  EntryLayout l;
  l.numCount = little16(entry, 6);
  l.strCount = little16(entry, 8);
  l.tableBytes = little16(entry, 10);
  if (nameBytes < 0 || boolCount < 0 || l.numCount < 0) return std::nullopt;
  l.numbers =
      kHeaderBytes + static_cast<std::size_t>(nameBytes) + static_cast<std::size_t>(boolCount);
  if (l.numbers % 2 != 0) ++l.numbers;
  l.width = magic == kMagic32 ? 4 : 2;
  l.strings = l.numbers + static_cast<std::size_t>(l.numCount) * l.width;
  if (l.strings > entry.size()) return std::nullopt;
  // The strings are looked at only by those who ask for them.
  l.table = l.strings + static_cast<std::size_t>(std::max(l.strCount, 0)) * 2;
  return l;
}

}  // namespace

std::optional<int> terminfoColours(std::string_view entry) {
  const std::optional<EntryLayout> l = layoutOf(entry);
  if (!l) return std::nullopt;
  if (l->numCount <= kMaxColoursIndex) return 0;
  const std::size_t field = l->numbers + static_cast<std::size_t>(kMaxColoursIndex) * l->width;
  const std::int32_t colours = l->width == 4 ? little32(entry, field) : little16(entry, field);
  return colours < 0 ? 0 : static_cast<int>(colours);
}

std::optional<bool> terminfoCursorAddress(std::string_view entry) {
  const std::optional<EntryLayout> l = layoutOf(entry);
  if (!l || l->strCount < 0 || l->tableBytes < 0 ||
      l->table + static_cast<std::size_t>(l->tableBytes) > entry.size()) {
    return std::nullopt;
  }
  if (l->strCount <= kCursorAddressIndex) return false;
  // -1 absent, -2 cancelled; an offset past the table is no string either.
  const int offset =
      little16(entry, l->strings + static_cast<std::size_t>(kCursorAddressIndex) * 2);
  return offset >= 0 && offset < l->tableBytes &&
         entry[l->table + static_cast<std::size_t>(offset)] != '\0';
}

bool placesCursor(const char* term, const std::vector<std::string>& dirs) {
  if (term == nullptr || *term == '\0' || std::string_view(term) == "dumb") return false;
  const std::optional<std::string> entry = findTerminfoEntry(term, dirs);
  // Without an entry the common ANSI sequences the renderer sends are tried.
  if (!entry) return true;
  return terminfoCursorAddress(*entry).value_or(true);
}

std::vector<std::string> terminfoDirectories(const char* terminfo, const char* home,
                                             const char* terminfoDirs) {
  static const char* const kSystem[] = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};
  std::vector<std::string> dirs;
  if (terminfo != nullptr && *terminfo != '\0') dirs.emplace_back(terminfo);
  if (home != nullptr && *home != '\0') dirs.push_back(std::string(home) + "/.terminfo");
  bool systemListed = false;
  if (terminfoDirs != nullptr && *terminfoDirs != '\0') {
    const std::string_view list = terminfoDirs;
    std::size_t start = 0;
    while (start <= list.size()) {
      std::size_t colon = list.find(':', start);
      if (colon == std::string_view::npos) colon = list.size();
      const std::string_view dir = list.substr(start, colon - start);
      if (dir.empty()) {
        for (const char* d : kSystem) dirs.emplace_back(d);
        systemListed = true;
      } else {
        dirs.emplace_back(dir);
      }
      start = colon + 1;
    }
  }
  if (!systemListed) {
    for (const char* d : kSystem) dirs.emplace_back(d);
  }
  return dirs;
}

std::optional<std::string> findTerminfoEntry(std::string_view term,
                                             const std::vector<std::string>& dirs) {
  if (term.empty() || term == "." || term == ".." || term.find('/') != std::string_view::npos ||
      term.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  const std::string hex =
      text::lowerCase(text::hexDigits(static_cast<unsigned char>(term.front()), 2));
  for (const std::string& dir : dirs) {
    for (const std::string& sub : {std::string(1, term.front()), hex}) {
      if (auto bytes = readSmallFile(dir + "/" + sub + "/" + std::string(term))) return bytes;
    }
  }
  return std::nullopt;
}

}  // namespace console
