// The toolkit's ten numbered screen copies (screen cells and cursor), kept so
// that a window can put back exactly what it covered.
#include "console/screen_slots.h"

#include <algorithm>

namespace console {
namespace {

constexpr int kSlots = 10;

bool inRange(int n) { return n >= 1 && n <= kSlots; }

}  // namespace

bool ScreenSlots::save(int n, const Console& console) {
  if (!inRange(n)) return false;
  slots_[static_cast<std::size_t>(n - 1)] = Saved{console.screen(), console.cursor()};
  return true;
}

bool ScreenSlots::restore(int n, Console& console) const {
  if (!holds(n)) return false;
  const Saved& saved = *slots_[static_cast<std::size_t>(n - 1)];
  Screen& screen = console.screen();
  if (screen.cols() == saved.screen.cols() && screen.rows() == saved.screen.rows()) {
    screen = saved.screen;
  } else {
    // A copy of another size puts back only the part both screens share.
    const int cols = std::min(screen.cols(), saved.screen.cols());
    const int rows = std::min(screen.rows(), saved.screen.rows());
    for (int r = 1; r <= rows; ++r) {
      for (int c = 1; c <= cols; ++c) screen.put(c, r, saved.screen.at(c, r));
    }
  }
  console.cursor() = saved.cursor;
  return true;
}

void ScreenSlots::discard(int n) {
  if (inRange(n)) slots_[static_cast<std::size_t>(n - 1)].reset();
}

bool ScreenSlots::holds(int n) const {
  return inRange(n) && slots_[static_cast<std::size_t>(n - 1)].has_value();
}

}  // namespace console
