// The cell screen: a plain value of cols × rows cells, each a byte, an attribute
// byte, and whether the byte is the list's text (shown in the list's code page)
// or the program's own (code page 437). It knows nothing of terminals; the
// renderer does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace console {

// Attribute byte of the PC text screen: foreground in the low 4 bits,
// background in bits 4 to 6, bit 7 blink.
[[nodiscard]] constexpr std::uint8_t makeAttr(int foreground, int background) {
  return static_cast<std::uint8_t>(((background * 16) | foreground) & 0xFF);
}

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  // Written by console standard output in the console's text attribute while that
  // is the terminal's own default colours: shown without any colour of ours.
  bool plain = false;
  // The byte comes from the list (its lines, header texts, area and file names,
  // a search text): the renderer shows bytes 128 to 255 of it in the list's code
  // page.
  bool listText = false;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Columns and rows count from 1, as the toolkit counts them. Writes outside the
// screen are clipped; reads outside give a blank cell.
class Screen {
 public:
  Screen(int cols, int rows);

  [[nodiscard]] int cols() const { return cols_; }
  [[nodiscard]] int rows() const { return rows_; }
  [[nodiscard]] bool contains(int col, int row) const {
    return col >= 1 && col <= cols_ && row >= 1 && row <= rows_;
  }

  // A new size: the cells both sizes share keep their content, new ones are blank.
  void resize(int cols, int rows);

  // Inline: the renderer and the fast writes touch every cell of a page.
  void put(int col, int row, Cell cell) {
    if (contains(col, row)) cells_[index(col, row)] = cell;
  }
  [[nodiscard]] Cell at(int col, int row) const {
    return contains(col, row) ? cells_[index(col, row)] : Cell{};
  }
  void fill(Cell cell);

  // The bytes of one row (for tests and dumps).
  [[nodiscard]] std::string rowText(int row) const;

  friend bool operator==(const Screen&, const Screen&) = default;

 private:
  [[nodiscard]] std::size_t index(int col, int row) const {
    return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(cols_) +
           static_cast<std::size_t>(col - 1);
  }

  int cols_;
  int rows_;
  std::vector<Cell> cells_;
};

}  // namespace console
