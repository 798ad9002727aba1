// The mailer's busy flag; see busy_flag.h.
#include "request/busy_flag.h"

#include <unistd.h>

#include <cstdint>
#include <ctime>

#include "console/console_output.h"
#include "console/key.h"
#include "dos/dos_file.h"
#include "dos/dos_path.h"
#include "dos/group_share.h"
#include "request/signal_guard.h"
#include "text/ascii_case.h"
#include "text/escaped_text.h"

namespace request {

namespace {

constexpr std::uint64_t kRetryMs = 1000;
constexpr int kKeyLookMs = 100;
constexpr char kCtrlC = 3;
// A process number is a few digits; a flag holds little else.
constexpr std::size_t kFlagBytesRead = 32;

// The process number a flag's text begins with (blanks before it allowed),
// 0 when there is none.
long processIn(const std::string& text) {
  std::size_t at = text.find_first_not_of(" \t\r\n");
  long pid = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    pid = pid * 10 + (text[at] - '0');
    if (pid > 0x7FFFFFFF) return 0;
  }
  return pid;
}

// The flag's process number and age, as well as they can be read.
void readHolder(const std::string& name, long& process, std::int64_t& ageSeconds) {
  process = 0;
  ageSeconds = -1;
  dos::DosFile file;
  if (file.open(name, dos::Access::readOnly) == dos::DosError::ok && file.isRegularFile()) {
    std::string text(kFlagBytesRead, '\0');
    std::size_t got = 0;
    if (file.read(text.data(), text.size(), got) == dos::DosError::ok) {
      text.resize(got);
      process = processIn(text);
    }
  }
  std::int64_t changed = 0;
  if (dos::modifiedAt(name, changed) == dos::DosError::ok) {
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    ageSeconds = now >= changed ? now - changed : 0;
  }
}

std::string countText(std::int64_t n, const char* unit) {
  return std::to_string(n) + " " + unit + (n == 1 ? "" : "s");
}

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
      if (console::isEsc(key) || (key.ch == kCtrlC && key.mouse == console::Mouse::none))
        return true;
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
    dos::shareLikeItsDirectory(name_);
    // Whose flag it is; one the disk had no room for still holds the node.
    const std::string process = std::to_string(::getpid()) + "\n";
    (void)file.write(process.data(), process.size());
    error = file.close();
    return error == dos::DosError::ok ? Take::taken : Take::failed;
  }
  // An exclusive create and a directory that cannot be written both say 5;
  // only an entry that stands there means another program holds the flag.
  std::int64_t size = 0;
  if (made == dos::DosError::accessDenied && dos::fileSize(name_, size) == dos::DosError::ok) {
    foundName_ = dos::resolveName(name_);
    readHolder(foundName_, holderProcess_, ageSeconds_);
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

std::string holderText(long process, std::int64_t ageSeconds) {
  std::string text =
      process > 0 ? "process " + std::to_string(process) : std::string("no process number in it");
  if (ageSeconds < 0) return text;
  text += ", for ";
  if (ageSeconds < 120) return text + countText(ageSeconds, "second");
  if (ageSeconds < 120 * 60) return text + countText(ageSeconds / 60, "minute");
  if (ageSeconds < 48 * 3600) return text + countText(ageSeconds / 3600, "hour");
  return text + countText(ageSeconds / 86400, "day");
}

BusyWait waitForBusyFlag(console::Console& console, BusyFlag& flag, dos::DosError& error,
                         const std::function<void()>& layOut) {
  BusyFlag::Take take = flag.tryTake(error);
  if (take == BusyFlag::Take::busy) {
    const std::string line = "Another program holds " + text::quotedPath(flag.foundName()) + " (" +
                             holderText(flag.holderProcess(), flag.ageSeconds()) +
                             "); trying again every second for up to 60 seconds (Esc or Ctrl-C "
                             "gives up).";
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
