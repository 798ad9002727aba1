// The renderer: remembers what the terminal shows (the front buffer) and turns
// the cell screen and the cursor into the bytes that bring the terminal there,
// sending only the cells that changed. It writes nowhere itself; the terminal
// console sends its output. It knows ANSI terminals, not the program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/colour_mode.h"
#include "console/console.h"
#include "console/screen.h"
#include "text/code_page.h"

namespace console {

// The 16 colours of the VGA text palette as 0xRRGGBB (6 is brown, 0xAA5500).
[[nodiscard]] std::uint32_t vgaColour(int colour);

// The SGR sequence that draws a cell's colours: the terminal's own colours for
// a plain cell; otherwise foreground, background (bits 4 to 6) and blink
// (bit 7) as 24-bit colours or as the 16 ANSI colours. In monochrome no colour
// is sent: a background other than black is reverse video, a bright foreground
// (bit 3) bold, and blink blink. It starts from a reset, so it does not depend
// on what was set before.
[[nodiscard]] std::string sgrFor(const Cell& cell, ColourMode mode);

class Renderer {
 public:
  explicit Renderer(ColourMode mode) : mode_(mode) {}
  explicit Renderer(bool truecolor)
      : Renderer(truecolor ? ColourMode::truecolor : ColourMode::sixteen) {}

  // The bytes that make the terminal, showing the front buffer, show `screen`
  // with `cursor` (clamped into the screen); the front buffer becomes `screen`.
  // The first call, the first after invalidate() and one with a screen of
  // another size clear the terminal and paint every cell that is not a plain
  // blank; a screen of nothing but plain blanks goes out as one erase. Plain
  // cells compare by look (their attribute is not shown). Every byte of a
  // cell goes out as its glyph in UTF-8, by code page 437 or, for a cell of
  // list text, by the list's code page: the only control bytes in the result
  // are the renderer's own escape sequences. The last column is written
  // without relying on the terminal's wrap, so the bottom-right cell never
  // scrolls the terminal.
  [[nodiscard]] std::string render(const Screen& screen, const Cursor& cursor);

  // The last row of the screen last rendered that shows anything but the
  // terminal's own blank (0 when none does).
  [[nodiscard]] int lastUsedRow() const;
  // Where the terminal's cursor was left by the last render; 0 when not known.
  [[nodiscard]] int cursorCol() const { return curCol_; }
  [[nodiscard]] int cursorRow() const { return curRow_; }

  // The code page of the cells marked as list text (437 until set); the next
  // render() paints the whole screen in it.
  void setListCodePage(const text::CodePage& page) {
    listPage_ = page;
    valid_ = false;
  }

  // Forgets what the terminal shows (after a resize or anything else that
  // may have changed it): the next render() paints the whole screen.
  void invalidate() { valid_ = false; }

 private:
  static constexpr int kPlain = 256;  // the SGR state of a plain cell
  static constexpr int kUnknown = -1;

  // What the terminal is told for a cell's attributes: cells of one state
  // look the same (in monochrome many attributes share one).
  [[nodiscard]] int stateOf(const Cell& cell) const;
  // Bytes below 128 show alike in every code page.
  [[nodiscard]] bool sameLook(const Cell& a, const Cell& b) const {
    return a.ch == b.ch && (a.listText == b.listText || a.ch < 0x80) && stateOf(a) == stateOf(b);
  }
  // The front buffer's cell at (col, row), both within the screen last rendered.
  [[nodiscard]] Cell& frontAt(int col, int row) {
    return front_[static_cast<std::size_t>((row - 1) * cols_ + (col - 1))];
  }
  [[nodiscard]] const Cell& frontAt(int col, int row) const {
    return front_[static_cast<std::size_t>((row - 1) * cols_ + (col - 1))];
  }
  void moveTo(std::string& out, int col, int row, bool mayRewrite);
  void putCell(std::string& out, const Cell& cell);

  ColourMode mode_;
  text::CodePage listPage_;
  bool valid_ = false;
  int cols_ = 0;
  int rows_ = 0;
  std::vector<Cell> front_;
  int curCol_ = 0;  // where the terminal's cursor is; 0 when not known
  int curRow_ = 0;
  int sgr_ = kUnknown;
  int cursorShown_ = kUnknown;
};

}  // namespace console
