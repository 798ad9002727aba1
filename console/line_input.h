// The console's line input with echo (used for the search text).
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "console/console.h"

namespace console {

// Reads one line from the keyboard, echoing at the cursor in the console's text
// attribute. Printable characters (32 to 255 except 127) are added up to
// `maxLength`; Backspace removes the last; Esc clears the entry; Enter ends it.
// Other keys are ignored. When the screen takes a new size meanwhile (a resize
// event), `redraw` (when given) draws the prompt again and leaves the cursor
// where the entry is to begin; without it the entry begins where it did (kept
// within the screen). The text typed so far is then echoed there again.
// With `listText` the entry is text to find in the list: a character typed as
// UTF-8 becomes its byte in the list's code page (one the code page lacks is
// not taken, with the beep), and the echo shows as the list's text.
[[nodiscard]] std::string readLine(Console& console, std::size_t maxLength,
                                   const std::function<void()>& redraw = {}, bool listText = false);

}  // namespace console
