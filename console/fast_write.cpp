// The toolkit's fast screen writes: a text placed straight into the cell screen
// at a column and row, without moving the cursor, each byte as its glyph.
#include "console/fast_write.h"

#include <algorithm>
#include <cstddef>

namespace console {
namespace {

constexpr std::size_t kMaxText = 80;

void write(Screen& screen, int col, int row, int fg, int bg, std::string_view text, bool listText) {
  if (text.size() > kMaxText) text = text.substr(0, kMaxText);
  if (text.empty() || row < 1 || row > screen.rows()) return;
  const std::uint8_t attr = makeAttr(fg, bg);
  // Worked out in long long so that a column far off the screen cannot overflow.
  const long long first = std::max<long long>(col, 1);
  const long long last = std::min<long long>(
      static_cast<long long>(col) + static_cast<long long>(text.size()) - 1, screen.cols());
  for (long long c = first; c <= last; ++c) {
    const auto ch = static_cast<std::uint8_t>(text[static_cast<std::size_t>(c - col)]);
    screen.put(static_cast<int>(c), row, Cell{ch, attr, false, listText});
  }
}

// A full 80-character text would start on column 0 and lose its first
// character; it starts on column 1 instead and is shown whole.
int centredColumn(std::string_view text) {
  return std::max(40 - static_cast<int>(std::min(text.size(), kMaxText) / 2), 1);
}

}  // namespace

void writeAt(Screen& screen, int col, int row, int fg, int bg, std::string_view text) {
  write(screen, col, row, fg, bg, text, false);
}

void writeCentred(Screen& screen, int row, int fg, int bg, std::string_view text) {
  write(screen, centredColumn(text), row, fg, bg, text, false);
}

void writeListText(Screen& screen, int col, int row, int fg, int bg, std::string_view text) {
  write(screen, col, row, fg, bg, text, true);
}

void writeListCentred(Screen& screen, int row, int fg, int bg, std::string_view text) {
  write(screen, centredColumn(text), row, fg, bg, text, true);
}

}  // namespace console
