// How End and the search pace a long run over the list: how many lines they
// pass between two looks at the keyboard, and when they show the screen.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/console.h"

namespace lister {

class LongRun {
 public:
  // Lines passed between two looks at the keyboard once the run is settled.
  static constexpr std::size_t kLinesPerLook = 256;
  // How long a run looks at the keyboard before every line.
  static constexpr std::uint64_t kYoungMs = 1;

  // The run starts now, by the console's clock.
  explicit LongRun(console::Console& console);

  // The lines to pass before the next look at the keyboard. A look costs as
  // much as passing a dozen lines, so a run looks before every line only
  // while it is young; after that a key waits at most 256 lines, a few
  // microseconds, before it stops the run.
  [[nodiscard]] std::size_t linesPerLook() const { return young_ ? 1 : kLinesPerLook; }
  // Counts `lines` more lines passed; true when the screen is due to be shown
  // again (at most every few tens of milliseconds). The clock is read only
  // every 256 lines.
  [[nodiscard]] bool passed(std::size_t lines);

 private:
  console::Console& console_;
  std::uint64_t start_;
  std::uint64_t lastShown_;
  std::size_t sinceClock_ = 0;
  bool young_ = true;
};

}  // namespace lister
