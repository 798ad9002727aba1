// The console's line input with echo: typed bytes are shown at the cursor in
// the console's text attribute and collected until Enter.
#include "console/line_input.h"

#include <algorithm>
#include <optional>

#include "console/console_output.h"

namespace console {
namespace {

// The echo runs on like console output: at the right edge it goes on in the
// next row, and at the bottom the screen scrolls. Positions are counted as
// cells from the top-left corner, so the entry's first cell may move above the
// screen when it scrolls; such cells are simply no longer written.
class Echo {
 public:
  Echo(Console& console, bool listText)
      : console_(console),
        listText_(listText),
        cols_(console.screen().cols()),
        cells_(static_cast<long long>(console.screen().cols()) * console.screen().rows()) {
    const Cursor& cur = console.cursor();
    const int col = std::clamp(cur.col, 1, cols_);
    const int row = std::clamp(cur.row, 1, console.screen().rows());
    start_ = static_cast<long long>(row - 1) * cols_ + (col - 1);
  }

  // Shows `ch` as the entry's character number `index` (0-based), then puts
  // the cursor behind it.
  void put(std::size_t index, std::uint8_t ch) {
    write(index, ch);
    placeCursor(index + 1);
  }
  // Blanks the entry's character number `index` and puts the cursor there.
  void erase(std::size_t index) {
    write(index, ' ');
    placeCursor(index);
  }

  void placeCursor(std::size_t index) {
    const long long pos = keepOnScreen(index);
    Cursor& cur = console_.cursor();
    if (pos < 0) {
      cur.col = 1;
      cur.row = 1;
      return;
    }
    cur.col = static_cast<int>(pos % cols_) + 1;
    cur.row = static_cast<int>(pos / cols_) + 1;
  }

 private:
  void write(std::size_t index, std::uint8_t ch) {
    const long long pos = keepOnScreen(index);
    if (pos < 0) return;
    Cell cell = textCell(console_, ch);
    cell.listText = listText_;
    console_.screen().put(static_cast<int>(pos % cols_) + 1, static_cast<int>(pos / cols_) + 1,
                          cell);
  }

  // The cell of character `index`, scrolling the screen until it is on it.
  long long keepOnScreen(std::size_t index) {
    long long pos = start_ + static_cast<long long>(index);
    while (pos >= cells_) {
      scrollUp(console_);
      start_ -= cols_;
      pos -= cols_;
    }
    return pos;
  }

  Console& console_;
  bool listText_;
  int cols_;
  long long cells_;
  long long start_ = 0;
};

bool isBackspace(const Key& k) { return k.ch == 8 || k.scan == scan::backspace; }
bool isPrintable(std::uint8_t ch) { return ch >= 32 && ch != 127; }

// The byte a key adds to the entry: its character, or for a character typed
// as UTF-8 into list text, its byte in the list's code page; 0 for none.
std::uint8_t entryByte(const Console& console, const Key& k, bool listText) {
  if (!listText || k.codePoint == 0) return k.ch;
  return console.listCodePage().fromCodePoint(k.codePoint).value_or(0);
}

}  // namespace

std::string readLine(Console& console, std::size_t maxLength, const std::function<void()>& redraw,
                     bool listText) {
  std::string entry;
  if (console.screen().cols() < 1 || console.screen().rows() < 1) return entry;
  const Cursor start = console.cursor();
  std::optional<Echo> echo(std::in_place, console, listText);
  echo->placeCursor(0);
  // Typing needs to see where it goes, whatever the caller left the cursor as.
  const bool wasVisible = console.cursor().visible;
  console.cursor().visible = true;

  for (;;) {
    const Key key = console.readKey();
    if (isResize(key)) {
      if (redraw) {
        redraw();
      } else {
        console.cursor().col = start.col;
        console.cursor().row = start.row;
      }
      console.cursor().visible = true;
      echo.emplace(console, listText);  // the entry's first cell, on the screen as it is now
      for (std::size_t i = 0; i < entry.size(); ++i) {
        echo->put(i, static_cast<std::uint8_t>(entry[i]));
      }
      echo->placeCursor(entry.size());
      continue;
    }
    if (key.mouse != Mouse::none) continue;
    if (isEnter(key)) break;
    if (isEsc(key)) {
      while (!entry.empty()) {
        entry.pop_back();
        echo->erase(entry.size());
      }
      continue;
    }
    if (isBackspace(key)) {
      if (!entry.empty()) {
        entry.pop_back();
        echo->erase(entry.size());
      }
      continue;
    }
    const std::uint8_t ch = entryByte(console, key, listText);
    if (!isPrintable(ch)) {
      // A character the list's code page lacks; arrows, function keys and
      // control characters are simply ignored.
      if (listText && key.codePoint != 0) console.bell();
      continue;
    }
    if (entry.size() >= maxLength) {
      console.bell();
      continue;
    }
    echo->put(entry.size(), ch);
    entry += static_cast<char>(ch);
  }
  console.cursor().visible = wasVisible;
  return entry;
}

}  // namespace console
