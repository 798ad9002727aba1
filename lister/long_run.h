// How End and the search pace a long run over the list: how many lines they
// pass between two looks at the keyboard, and when they show the screen.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/console.h"

namespace lister {

class LongRun {
 public:
  // A run looks at the keyboard before each of its first 1024 lines, then
  // once every 1024 lines.
  static constexpr std::size_t kLinesLookedAtOneByOne = 1024;
  static constexpr std::size_t kLinesPerLook = 1024;

  // The run starts now, by the console's clock.
  explicit LongRun(console::Console& console);

  // The lines to pass before the next look at the keyboard. A look costs as
  // much as passing a dozen lines, so only a short run, or the start of a
  // long one, looks before every line; after that a key waits at most 1024
  // lines, a few microseconds, before it stops the run (fewer looks, and
  // fewer hand-overs of the lines passed, leave more of the run's time to
  // the lines).
  [[nodiscard]] std::size_t linesPerLook() const {
    return lines_ < kLinesLookedAtOneByOne ? 1 : kLinesPerLook;
  }
  // Counts `lines` more lines passed; true when the screen is due to be shown
  // again (at most every few tens of milliseconds). The clock is read only
  // every 1024 lines.
  [[nodiscard]] bool passed(std::size_t lines);

 private:
  console::Console& console_;
  std::uint64_t lastShown_;
  std::size_t lines_ = 0;
  std::size_t sinceClock_ = 0;
};

}  // namespace lister
