// The request output's signal path; see signal_guard.h.
#include "request/signal_guard.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "dos/dos_path.h"
#include "request/tag_list.h"

namespace request {

// Keeps a static record of names, paths and progress, from which a fatal signal can save the
// request work in hand. The constructor fills the record and installs onSignal, the static methods
// update it as a route advances, and the destructor puts the old handlers back. onSignal makes the
// flow file or the .TAG file from it, removes a held flag, runs the earlier handler and raises the
// signal again. prepareFlag has to come before flagHeld(true), and prepareFlow before
// requestWritten, because the handler uses whatever path stands in the record.
void (*SignalGuard::stepSeam)() = nullptr;

namespace {

// The position of a signal here is also its index in previous and installed of Pending.
constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];
constexpr std::size_t kPathMax = 4096;

struct Pending {
  std::atomic<bool> active{false};
  char tagName[kPathMax] = {};
  char names[kTagListMax][kTagNameMax + 1] = {};
  std::size_t count = 0;
  // Which names reached their place (a message saved, the request file written).
  std::atomic<bool> delivered[kTagListMax] = {};
  char flagName[kPathMax] = {};
  std::atomic<bool> flagHeld{false};
  char flowName[kPathMax] = {};
  std::atomic<bool> written{false};
  struct sigaction previous[kSignalCount] {};
  bool installed[kSignalCount] = {};
};

Pending pending;

// Resolves the name ahead of time, because building a std::string may allocate, which a signal
// handler must not do. At most 4095 bytes are copied, leaving room for the closing NUL.
void copyName(char (&to)[kPathMax], std::string_view name) {
  const std::string posix = dos::resolveName(name);
  const std::size_t n = posix.size() < kPathMax - 1 ? posix.size() : kPathMax - 1;
  std::memcpy(to, posix.data(), n);
  to[n] = '\0';
}

// A write may take only part of the text, so the loop moves on by n and tries the rest. An
// interrupted call is repeated; a result of 0 counts as failure, or the loop could spin forever.
bool writeAll(int fd, const char* text, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, text, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

void say(const char* text) { (void)writeAll(STDERR_FILENO, text, std::strlen(text)); }

bool undelivered(std::size_t i) { return !pending.delivered[i].load(); }

// The names not delivered into the .TAG file, CR LF after each.
bool writeTagFile() {
  // O_NOFOLLOW makes the open fail when a symbolic link stands at the name, so nothing is written
  // through it.
  const int fd =
      ::open(pending.tagName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return false;
  bool ok = true;
  for (std::size_t i = 0; i < pending.count && ok; ++i)
    if (undelivered(i))
      ok = writeAll(fd, pending.names[i], std::strlen(pending.names[i])) && writeAll(fd, "\r\n", 2);
  return ::close(fd) == 0 && ok;
}

void onSignal(int sig) {
  const int savedErrno = errno;
  const char* note = nullptr;
  bool namesToStderr = false;
  bool anyLeft = false;
  for (std::size_t i = 0; i < pending.count; ++i) anyLeft = anyLeft || undelivered(i);
  if (pending.written.load()) {
    // Exclusive: a flow file the mailer already has (its own packets listed
    // in it) is never emptied.
    const int fd = ::open(pending.flowName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) ::close(fd);
  } else if (anyLeft) {
    if (writeTagFile()) {
      note = "quobrix: ended by a signal; the names not requested are in ";
    } else {
      note = "quobrix: ended by a signal; the names not requested could not be written to ";
      namesToStderr = true;
    }
  }
  // The exchange clears the mark as it reads it, so the flag is unlinked at most once, and only
  // after the flow or .TAG file has been dealt with.
  if (pending.flagHeld.exchange(false)) ::unlink(pending.flagName);

  int index = 0;
  while (index < kSignalCount && kSignals[index] != sig) ++index;
  if (index < kSignalCount) {
    // The handler from before (the console's gives the terminal back and lets
    // the signal kill the process as soon as this handler returns).
    const struct sigaction& before = pending.previous[index];
    // With SA_SIGINFO the entry holds a handler of another signature, and SIG_DFL and SIG_IGN are
    // markers, not functions to call.
    if ((before.sa_flags & SA_SIGINFO) == 0 && before.sa_handler != SIG_DFL &&
        before.sa_handler != SIG_IGN)
      before.sa_handler(sig);
  }
  if (note != nullptr) {
    say(note);
    say(pending.tagName);
    say(namesToStderr ? ":\n" : ".\n");
    for (std::size_t i = 0; namesToStderr && i < pending.count; ++i) {
      if (!undelivered(i)) continue;
      say(pending.names[i]);
      say("\n");
    }
  }
  // The signal stays blocked while its own handler runs, so the raise below is left pending and
  // the default action ends the process once this function returns.
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(sig, &dfl, nullptr);
  ::raise(sig);
  errno = savedErrno;
}

sigset_t guardedSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int sig : kSignals) sigaddset(&set, sig);
  return set;
}

}  // namespace

// Signals are held while the record is filled, so the handler cannot meet it half made; one that
// arrives meanwhile is delivered when the hold ends.
SignalGuard::SignalGuard(std::string_view tagFileName, const std::vector<std::string>& names) {
  const Held held;
  copyName(pending.tagName, tagFileName);
  pending.count = 0;
  for (const std::string& name : names) {
    if (pending.count == kTagListMax) break;
    const std::size_t n = name.size() < kTagNameMax ? name.size() : kTagNameMax;
    std::memcpy(pending.names[pending.count], name.data(), n);
    pending.names[pending.count][n] = '\0';
    ++pending.count;
  }
  for (std::atomic<bool>& d : pending.delivered) d.store(false);
  pending.flagName[0] = '\0';
  pending.flagHeld.store(false);
  pending.flowName[0] = '\0';
  pending.written.store(false);
  struct sigaction ours {};
  ours.sa_handler = onSignal;
  ours.sa_mask = guardedSignals();
  for (int i = 0; i < kSignalCount; ++i) {
    pending.installed[i] = false;
    if (::sigaction(kSignals[i], nullptr, &pending.previous[i]) != 0) continue;
    // A signal ignored before, as under nohup, keeps installed false, so the destructor leaves it
    // alone too.
    if (pending.previous[i].sa_handler == SIG_IGN) continue;
    pending.installed[i] = ::sigaction(kSignals[i], &ours, nullptr) == 0;
  }
  pending.active.store(true);
}

// The old handlers return before the record is cleared, all under one hold, so onSignal never runs
// on an emptied record.
SignalGuard::~SignalGuard() {
  const Held held;
  for (int i = 0; i < kSignalCount; ++i)
    if (pending.installed[i]) ::sigaction(kSignals[i], &pending.previous[i], nullptr);
  pending.active.store(false);
  pending.count = 0;
  pending.flagHeld.store(false);
  pending.written.store(false);
}

void SignalGuard::prepareFlag(std::string_view name) {
  const Held held;
  // Cleared before the path changes: a flag not yet taken may belong to another program and must
  // not be unlinked.
  pending.flagHeld.store(false);
  copyName(pending.flagName, name);
}

void SignalGuard::flagHeld(bool held) {
  if (pending.active.load()) pending.flagHeld.store(held);
}

void SignalGuard::prepareFlow(std::string_view name) {
  const Held held;
  copyName(pending.flowName, name);
}

// Marks every name as delivered, then sets written, which turns the handler from the .TAG file to
// the flow file. It does not hold signals itself, so the caller's hold must span both the file
// write and this call.
void SignalGuard::requestWritten() {
  if (!pending.active.load()) return;
  for (std::size_t i = 0; i < pending.count; ++i) pending.delivered[i].store(true);
  pending.written.store(true);
  if (stepSeam != nullptr) stepSeam();
}

// With 5 names and a count of 3, indexes 0 to 2 are marked, and a signal would save only the last
// two. A count beyond the list stops at its end.
void SignalGuard::delivered(std::size_t count) {
  if (!pending.active.load()) return;
  for (std::size_t i = 0; i < count && i < pending.count; ++i) pending.delivered[i].store(true);
  if (stepSeam != nullptr) stepSeam();
}

void SignalGuard::deliveredName(std::size_t index) {
  if (!pending.active.load()) return;
  if (index < pending.count) pending.delivered[index].store(true);
  if (stepSeam != nullptr) stepSeam();
}

// Saves the mask found, so a hold inside another restores the outer one's mask and the signals
// stay blocked until the outermost ends.
SignalGuard::Held::Held() {
  const sigset_t set = guardedSignals();
  ::sigprocmask(SIG_BLOCK, &set, &previous_);
}

SignalGuard::Held::~Held() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace request
