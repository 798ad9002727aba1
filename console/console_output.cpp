// Console standard output: text written at the cursor in the console's text
// attribute, wrapping at the right edge and scrolling the whole screen at the
// bottom, the way a DOS console does.
#include "console/console_output.h"

#include <algorithm>

namespace console {

Cell textCell(const Console& console, std::uint8_t ch) {
  const std::optional<std::uint8_t> attr = console.textAttr();
  if (attr) return Cell{ch, *attr, false};
  return Cell{ch, 0x07, true};
}

void scrollUp(Console& console) {
  Screen& screen = console.screen();
  for (int r = 1; r < screen.rows(); ++r) {
    for (int c = 1; c <= screen.cols(); ++c) screen.put(c, r, screen.at(c, r + 1));
  }
  const Cell blank = textCell(console, ' ');
  for (int c = 1; c <= screen.cols(); ++c) screen.put(c, screen.rows(), blank);
}

namespace {

// A cursor put below the last row (the row after a screen that is used to its
// bottom) is reached by scrolling, as a line feed at the bottom would, so that
// the text comes below what stands there instead of over it.
void bringCursorOnScreen(Console& console) {
  Cursor& cur = console.cursor();
  const int rows = console.screen().rows();
  cur.col = std::clamp(cur.col, 1, console.screen().cols());
  if (cur.row > rows) {
    for (int n = std::min(cur.row - rows, rows); n > 0; --n) scrollUp(console);
    cur.row = rows;
  }
  cur.row = std::max(cur.row, 1);
}

void lineFeed(Console& console) {
  Cursor& cur = console.cursor();
  if (cur.row >= console.screen().rows()) {
    scrollUp(console);
    cur.row = console.screen().rows();
  } else {
    ++cur.row;
  }
}

void putGlyph(Console& console, std::uint8_t ch) {
  Cursor& cur = console.cursor();
  console.screen().put(cur.col, cur.row, textCell(console, ch));
  // As on DOS the cursor moves on at once: a glyph in the last column takes it
  // to the next row, and one in the bottom-right corner scrolls the screen.
  if (++cur.col > console.screen().cols()) {
    cur.col = 1;
    lineFeed(console);
  }
}

}  // namespace

void clearScreen(Console& console) {
  console.screen().fill(textCell(console, ' '));
  console.cursor().col = 1;
  console.cursor().row = 1;
}

void writeText(Console& console, std::string_view text) {
  if (console.screen().cols() < 1 || console.screen().rows() < 1) return;
  bringCursorOnScreen(console);
  Cursor& cur = console.cursor();
  for (const char c : text) {
    const auto ch = static_cast<std::uint8_t>(c);
    switch (ch) {
      case '\r':
        cur.col = 1;
        break;
      case '\n':
        lineFeed(console);
        break;
      case 7:
        console.bell();
        break;
      case 8:
        if (cur.col > 1) --cur.col;
        break;
      default:
        putGlyph(console, ch);
        break;
    }
  }
}

void writeLine(Console& console, std::string_view text) {
  writeText(console, text);
  writeText(console, "\r\n");
}

}  // namespace console
