// The renderer (see renderer.h): a diff of the cell screen against the front
// buffer, written as cursor moves, SGR changes and UTF-8 glyphs.
#include "console/renderer.h"

#include <algorithm>
#include <array>

#include "text/cp437.h"

namespace console {

namespace {

constexpr std::array<std::uint32_t, 16> kVga = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// DOS numbers the colours blue-green-red from bit 0, ANSI red-green-blue.
constexpr std::array<int, 8> kDosToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

void appendNumber(std::string& out, std::uint32_t n) { out += std::to_string(n); }

void appendRgb(std::string& out, std::uint32_t rgb) {
  appendNumber(out, (rgb >> 16) & 0xFF);
  out += ';';
  appendNumber(out, (rgb >> 8) & 0xFF);
  out += ';';
  appendNumber(out, rgb & 0xFF);
}

// What a cleared terminal shows in every cell.
constexpr Cell kPlainBlank{' ', 0x07, true};

// What a monochrome display makes of an attribute.
struct MonoLook {
  bool reverse;
  bool bold;
  bool blink;
};

MonoLook monoLook(std::uint8_t attr) {
  return {(attr & 0x70) != 0, (attr & 0x08) != 0, (attr & 0x80) != 0};
}

}  // namespace

std::uint32_t vgaColour(int colour) { return kVga[static_cast<std::size_t>(colour & 15)]; }

std::string sgrFor(const Cell& cell, ColourMode mode) {
  if (cell.plain) return "\x1b[0m";
  if (mode == ColourMode::monochrome) {
    const MonoLook look = monoLook(cell.attr);
    std::string out = "\x1b[0";
    if (look.reverse) out += ";7";
    if (look.bold) out += ";1";
    if (look.blink) out += ";5";
    out += 'm';
    return out;
  }
  const int fg = cell.attr & 15;
  const int bg = (cell.attr >> 4) & 7;
  std::string out = "\x1b[0;";
  if (mode == ColourMode::truecolor) {
    out += "38;2;";
    appendRgb(out, vgaColour(fg));
    out += ";48;2;";
    appendRgb(out, vgaColour(bg));
  } else {
    appendNumber(out, static_cast<std::uint32_t>((fg & 8 ? 90 : 30) + kDosToAnsi[fg & 7]));
    out += ';';
    appendNumber(out, static_cast<std::uint32_t>(40 + kDosToAnsi[bg]));
  }
  if (cell.attr & 0x80) out += ";5";
  out += 'm';
  return out;
}

int Renderer::stateOf(const Cell& cell) const {
  if (cell.plain) return kPlain;
  if (mode_ != ColourMode::monochrome) return cell.attr;
  const MonoLook look = monoLook(cell.attr);
  return (look.reverse ? 1 : 0) | (look.bold ? 2 : 0) | (look.blink ? 4 : 0);
}

int Renderer::lastUsedRow() const {
  if (!valid_) return 0;
  for (int row = rows_; row >= 1; --row) {
    for (int col = 1; col <= cols_; ++col) {
      if (!sameLook(frontAt(col, row), kPlainBlank)) return row;
    }
  }
  return 0;
}

// Moves the terminal's cursor to (col, row) in the fewest bytes we know:
// nothing when it is there, a few unchanged cells written again when that is
// shorter (mayRewrite, same SGR state), a forward move within the row, or an
// absolute position.
void Renderer::moveTo(std::string& out, int col, int row, bool mayRewrite) {
  if (curRow_ == row && curCol_ == col) return;
  if (curRow_ == row && curCol_ > 0 && curCol_ < col) {
    const int gap = col - curCol_;
    if (mayRewrite && gap <= 3) {
      bool same = true;
      for (int c = curCol_; c < col && same; ++c) {
        const Cell& cell = frontAt(c, row);
        same = stateOf(cell) == sgr_ && cell.ch >= 0x20 && cell.ch < 0x7F;
      }
      if (same) {
        for (int c = curCol_; c < col; ++c) out += static_cast<char>(frontAt(c, row).ch);
        curCol_ = col;
        return;
      }
    }
    out += "\x1b[";
    if (gap > 1) appendNumber(out, static_cast<std::uint32_t>(gap));
    out += 'C';
    curCol_ = col;
    return;
  }
  out += "\x1b[";
  appendNumber(out, static_cast<std::uint32_t>(row));
  if (col > 1) {
    out += ';';
    appendNumber(out, static_cast<std::uint32_t>(col));
  }
  out += 'H';
  curCol_ = col;
  curRow_ = row;
}

void Renderer::putCell(std::string& out, const Cell& cell) {
  if (const int state = stateOf(cell); state != sgr_) {
    out += sgrFor(cell, mode_);
    sgr_ = state;
  }
  out += cell.listText ? listPage_.glyph(cell.ch) : text::cp437Glyph(cell.ch);
  // After the last column the terminal either holds the cursor there with a
  // wrap pending or has moved it on; either way its place is not known, and
  // the next cell is positioned explicitly instead of trusting the wrap.
  curCol_ = curCol_ == cols_ ? 0 : curCol_ + 1;
}

std::string Renderer::render(const Screen& screen, const Cursor& cursor) {
  std::string out;
  out.reserve(4096);
  if (!valid_ || screen.cols() != cols_ || screen.rows() != rows_) {
    cols_ = screen.cols();
    rows_ = screen.rows();
    front_.assign(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_), kPlainBlank);
    out += "\x1b[0m\x1b[H\x1b[2J";
    sgr_ = kPlain;
    curCol_ = 1;
    curRow_ = 1;
    if (!valid_) cursorShown_ = kUnknown;
    valid_ = true;
  }

  // A screen cleared to the terminal's own colours is one erase, not a
  // blank written into every cell.
  bool cleared = true;
  bool frontCleared = true;
  for (int row = 1; row <= rows_ && cleared; ++row) {
    for (int col = 1; col <= cols_ && cleared; ++col) {
      const Cell cell = screen.at(col, row);
      cleared = cell.plain && cell.ch == ' ';
      frontCleared = frontCleared && sameLook(frontAt(col, row), kPlainBlank);
    }
  }
  if (cleared && !frontCleared) {
    out += "\x1b[0m\x1b[2J";
    sgr_ = kPlain;
    std::fill(front_.begin(), front_.end(), kPlainBlank);
  }

  for (int row = 1; row <= rows_; ++row) {
    for (int col = 1; col <= cols_; ++col) {
      const Cell cell = screen.at(col, row);
      Cell& shown = frontAt(col, row);
      if (cell == shown || sameLook(cell, shown)) continue;
      if (cursorShown_ != 0) {  // a visible cursor would run across the screen
        out += "\x1b[?25l";
        cursorShown_ = 0;
      }
      if (curCol_ != col || curRow_ != row) moveTo(out, col, row, true);
      putCell(out, cell);
      shown = cell;
    }
  }

  if (cols_ > 0 && rows_ > 0) {
    moveTo(out, std::clamp(cursor.col, 1, cols_), std::clamp(cursor.row, 1, rows_), false);
  }
  const int wanted = cursor.visible ? 1 : 0;
  if (cursorShown_ != wanted) {
    out += cursor.visible ? "\x1b[?25h" : "\x1b[?25l";
    cursorShown_ = wanted;
  }
  return out;
}

}  // namespace console
