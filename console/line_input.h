// The console's line input with echo (used for the search text).
#pragma once

#include <cstddef>
#include <string>

#include "console/console.h"

namespace console {

// Reads one line from the keyboard, echoing at the cursor in the console's text
// attribute. Printable characters (32 to 255 except 127) are added up to
// `maxLength`; Backspace removes the last; Esc clears the entry; Enter ends it.
// Other keys are ignored.
[[nodiscard]] std::string readLine(Console& console, std::size_t maxLength);

}  // namespace console
