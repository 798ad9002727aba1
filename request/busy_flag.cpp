// The mailer's busy flag; see busy_flag.h.
#include "request/busy_flag.h"

#include <cstdint>

#include "console/console_output.h"
#include "console/key.h"
#include "dos/dos_file.h"
#include "dos/dos_path.h"
#include "request/shared_outbound.h"
#include "request/signal_guard.h"
#include "text/ascii_case.h"

namespace request {

namespace {

constexpr std::uint64_t kRetryMs = 1000;
constexpr int kKeyLookMs = 100;

// Looks at the keyboard for `ms` milliseconds; true when Esc was pressed. A
// resize event met on the way calls `onResize`.
bool escWithin(console::Console& console, std::uint64_t ms, const std::function<void()>& onResize) {
  const std::uint64_t start = console.nowMs();
  while (console.nowMs() - start < ms) {
    if (console.takeResize()) onResize();
    while (console.keyPressed()) {
      const console::Key key = console.readKey();
      if (console::isResize(key)) {
        onResize();
        continue;
      }
      if (console::isEsc(key)) return true;
    }
    console.delay(kKeyLookMs);
  }
  return false;
}

}  // namespace

std::string busyFlagName(std::string_view requestFileName) {
  return dos::directoryPart(requestFileName) +
         text::lowerCase(dos::baseName(dos::lastComponent(requestFileName))) + ".bsy";
}

BusyFlag::~BusyFlag() { (void)release(); }

BusyFlag::Take BusyFlag::tryTake(dos::DosError& error) {
  error = dos::DosError::ok;
  if (held_) return Take::taken;
  dos::DosFile file;
  SignalGuard::prepareFlag(name_);
  // Held back until the flag is known to be ours, so that a signal never
  // leaves it behind, nor removes another program's.
  const SignalGuard::Held held;
  const dos::DosError made = file.createNew(name_);
  if (made == dos::DosError::ok) {
    held_ = true;
    SignalGuard::flagHeld(true);
    shareLikeItsDirectory(name_);
    error = file.close();
    return error == dos::DosError::ok ? Take::taken : Take::failed;
  }
  // An exclusive create and a directory that cannot be written both say 5;
  // only an entry that stands there means another program holds the flag.
  std::int64_t size = 0;
  if (made == dos::DosError::accessDenied && dos::fileSize(name_, size) == dos::DosError::ok) {
    foundName_ = dos::resolveName(name_);
    return Take::busy;
  }
  error = made;
  return Take::failed;
}

dos::DosError BusyFlag::release() {
  if (!held_) return dos::DosError::ok;
  const SignalGuard::Held held;
  held_ = false;
  SignalGuard::flagHeld(false);
  return dos::erase(name_);
}

BusyWait waitForBusyFlag(console::Console& console, BusyFlag& flag, dos::DosError& error,
                         const std::function<void()>& layOut) {
  BusyFlag::Take take = flag.tryTake(error);
  if (take == BusyFlag::Take::busy) {
    const std::string line = "Another program holds " + flag.foundName() +
                             "; trying again every second for up to 60 seconds (Esc gives up).";
    console::writeLine(console, line);
    const auto again = [&] {
      if (layOut) layOut();
      console::writeLine(console, line);
    };
    for (int second = 0; second < kBusyWaitSeconds && take == BusyFlag::Take::busy; ++second) {
      if (escWithin(console, kRetryMs, again)) return BusyWait::gaveUp;
      take = flag.tryTake(error);
    }
  }
  switch (take) {
    case BusyFlag::Take::taken:
      return BusyWait::taken;
    case BusyFlag::Take::busy:
      return BusyWait::gaveUp;
    case BusyFlag::Take::failed:
      break;
  }
  return BusyWait::failed;
}

}  // namespace request
