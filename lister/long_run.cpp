// The pace of a long run over the list (see long_run.h).
#include "lister/long_run.h"

namespace lister {

LongRun::LongRun(console::Console& console)
    : console_(console), start_(console.nowMs()), lastShown_(start_) {}

bool LongRun::passed(std::size_t lines) {
  sinceClock_ += lines;
  if (sinceClock_ < kLinesPerLook) return false;
  sinceClock_ = 0;
  const std::uint64_t now = console_.nowMs();
  if (young_ && now - start_ >= kYoungMs) young_ = false;
  if (now - lastShown_ < console::Console::kThrottleMs) return false;
  lastShown_ = now;
  return true;
}

}  // namespace lister
