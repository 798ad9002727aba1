// The toolkit's fast screen writes: text straight into the cell screen at a
// position, no cursor movement, every byte shown as its glyph.
#pragma once

#include <string_view>

#include "console/screen.h"

namespace console {

// Writes `text` (cut to 80 characters) from column `col` of row `row` with the
// attribute makeAttr(fg, bg). An empty text writes nothing; cells off the
// screen are clipped.
void writeAt(Screen& screen, int col, int row, int fg, int bg, std::string_view text);

// The same with the text starting at column 40 − ⌊length / 2⌋ (length after the cut).
void writeCentred(Screen& screen, int row, int fg, int bg, std::string_view text);

// writeAt and writeCentred for text that comes from the list: its cells are
// marked as list text, shown in the list's code page.
void writeListText(Screen& screen, int col, int row, int fg, int bg, std::string_view text);
void writeListCentred(Screen& screen, int row, int fg, int bg, std::string_view text);

}  // namespace console
