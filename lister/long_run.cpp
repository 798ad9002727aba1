// The pace of a long run over the list (see long_run.h).
#include "lister/long_run.h"

namespace lister {

LongRun::LongRun(console::Console& console) : console_(console), lastShown_(console.nowMs()) {}

bool LongRun::passed(std::size_t lines) {
  lines_ += lines;
  sinceClock_ += lines;
  if (sinceClock_ < kLinesPerLook) return false;
  sinceClock_ = 0;
  const std::uint64_t now = console_.nowMs();
  if (now - lastShown_ < console::Console::kThrottleMs) return false;
  lastShown_ = now;
  return true;
}

}  // namespace lister
