// Console standard output: text at the cursor in the console's text attribute,
// wrapping at the right edge and scrolling at the bottom like a DOS console.
#pragma once

#include <string_view>

#include "console/console.h"

namespace console {

// Clears the whole screen in the console's text attribute; cursor to the top left.
void clearScreen(Console& console);
// Writes the bytes at the cursor. CR moves to column 1, LF to the next row
// (scrolling when needed), BEL sounds the bell, BS moves left; every other byte
// is shown as its glyph.
void writeText(Console& console, std::string_view text);
// writeText, then a line break (CR LF).
void writeLine(Console& console, std::string_view text);

}  // namespace console
