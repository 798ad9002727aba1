// Console standard output: text at the cursor in the console's text attribute,
// wrapping at the right edge and scrolling at the bottom like a DOS console.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/console.h"

namespace console {

// Clears the whole screen in the console's text attribute; cursor to the top left.
void clearScreen(Console& console);
// Writes the bytes at the cursor (a cursor below the last row is first reached
// by scrolling, as line feeds would). CR moves to column 1, LF to the next row
// (scrolling when needed), BEL sounds the bell, BS moves left; every other byte
// is shown as its glyph.
void writeText(Console& console, std::string_view text);
// writeText, then a line break (CR LF).
void writeLine(Console& console, std::string_view text);

// The cell that console output writes for `ch`: the text attribute, or a plain
// cell (the terminal's own colours) when the console has none.
[[nodiscard]] Cell textCell(const Console& console, std::uint8_t ch);
// Moves every row up by one; the new bottom row is blank in the text attribute.
void scrollUp(Console& console);

}  // namespace console
