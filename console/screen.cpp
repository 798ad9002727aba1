// The cell screen (see screen.h).
#include "console/screen.h"

#include <algorithm>

namespace console {

// The cell count uses the clamped members, so cols_ and rows_ must stay declared before cells_.
Screen::Screen(int cols, int rows)
    : cols_(std::max(cols, 0)),
      rows_(std::max(rows, 0)),
      cells_(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_)) {}

void Screen::resize(int cols, int rows) {
  // A cell's index depends on the width, so cells cannot stay in place: column 1 of row 2 is index
  // 80 at 80 columns but 100 at 100.
  Screen resized(cols, rows);
  const int keepCols = std::min(cols_, resized.cols_);
  const int keepRows = std::min(rows_, resized.rows_);
  for (int r = 1; r <= keepRows; ++r) {
    for (int c = 1; c <= keepCols; ++c) resized.put(c, r, at(c, r));
  }
  *this = std::move(resized);
}

void Screen::fill(Cell cell) { std::fill(cells_.begin(), cells_.end(), cell); }

// A row outside the screen gives cols_ spaces, as at() returns blank cells there.
std::string Screen::rowText(int row) const {
  std::string out;
  out.reserve(static_cast<std::size_t>(cols_));
  for (int c = 1; c <= cols_; ++c) out += static_cast<char>(at(c, row).ch);
  return out;
}

}  // namespace console
