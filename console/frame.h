// The toolkit's frames and boxes: styles 0 (blanks), 1 (single line), 2 (double
// line), 3 (double vertical, single horizontal), 4 (single vertical, double
// horizontal), and the box that grows from its centre.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "console/screen.h"

namespace console {

// Draws the frame on columns x1..x2, rows y1..y2 (inclusive) in `attr`; with
// `blankInside` the inside is filled with blanks in the same attribute.
void drawFrame(Screen& screen, int x1, int y1, int x2, int y2, int style, std::uint8_t attr,
               bool blankInside);

// Opens a blank-filled framed box from its centre to its full size in a few
// short steps (presenting each), ending exactly as drawFrame(..., true).
void growBox(Console& console, int x1, int y1, int x2, int y2, int style, std::uint8_t attr);

}  // namespace console
