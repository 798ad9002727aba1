// The toolkit's ten screen slots: the whole screen with the cursor saved under
// a number 1 to 10 and put back later.
#pragma once

#include <array>
#include <optional>

#include "console/console.h"

namespace console {

class ScreenSlots {
 public:
  // Saves the screen and cursor into slot n (1 to 10); false for another n.
  bool save(int n, const Console& console);
  // Puts slot n back (screen and cursor); false when the slot is empty.
  bool restore(int n, Console& console) const;
  void discard(int n);
  [[nodiscard]] bool holds(int n) const;

 private:
  struct Saved {
    Screen screen;
    Cursor cursor;
  };
  std::array<std::optional<Saved>, 10> slots_;
};

}  // namespace console
