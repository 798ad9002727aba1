// The key wait of a modal screen (a window, a question, a notice): one key,
// with every resize event meanwhile answered by laying the screen out again.
#pragma once

#include <functional>

#include "console/console.h"

namespace console {

// Waits for a key that is not a resize event and returns it. For each resize
// event before it, `layOut` (when given) draws the whole screen again for the
// screen's new size (what lies underneath first, then the modal screen itself).
[[nodiscard]] Key waitForKey(Console& console, const std::function<void()>& layOut);

}  // namespace console
