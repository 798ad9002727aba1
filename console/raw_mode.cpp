// Raw mode and the terminal restore path (see raw_mode.h).
//
// Signal handlers and std::terminate cannot be handed an object, so the state
// of the active RawMode is reachable through one static pointer, activeState: the
// only process-wide state of the console layer, and it exists only for this
// way back. Everything the signal path touches is set up before the pointer is
// published, and the path itself uses only async-signal-safe calls (write,
// tcsetattr, tcgetpgrp, sigaction, sigprocmask, raise) and lock-free atomics.
#include "console/raw_mode.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <exception>

namespace console {

namespace {

constexpr int kFatalSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int kFatalCount = sizeof kFatalSignals / sizeof kFatalSignals[0];

}  // namespace

struct RawMode::State {
  int inFd = -1;
  int outFd = -1;
  termios saved{};
  termios raw{};
  std::atomic<bool> restored{false};
  std::atomic<bool> suspended{false};  // given back for a stop, to be taken again
  std::atomic<bool> resized{false};
  std::atomic<bool> resumed{false};
  std::atomic<int> promptRow{0};
  std::atomic<int> promptRows{0};
  int changePipe[2] = {-1, -1};  // a byte in it for each change not yet taken
  struct sigaction oldFatal[kFatalCount] {};
  bool fatalInstalled[kFatalCount]{};
  struct sigaction oldWinch {};
  struct sigaction oldStop {};
  struct sigaction oldContinue {};
  bool stopInstalled = false;
  std::terminate_handler oldTerminate = nullptr;

  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  ~State() {
    for (const int fd : changePipe) {
      if (fd >= 0) ::close(fd);
    }
  }
};

namespace {

std::atomic<RawMode::State*> activeState{nullptr};
static_assert(std::atomic<RawMode::State*>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);

// Writes all of `data`, retrying after interruptions; gives up on any error.
void writeFully(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return;
    }
  }
}

// Appends the decimal digits of n (0 or more) to buf at len; no allocation.
void appendDigits(char* buf, std::size_t& len, int n) {
  char digits[12];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0 && count < sizeof digits);
  while (count > 0) buf[len++] = digits[--count];
}

// Moves the cursor to where the shell's prompt is to start (setPromptRow),
// after `prefix`.
void writePromptMove(const RawMode::State& s, std::string_view prefix) {
  char buf[48];
  std::size_t len = 0;
  for (const char c : prefix.substr(0, 8)) buf[len++] = c;
  const int row = s.promptRow.load();
  const int rows = s.promptRows.load();
  if (row > 0 && rows > 0) {
    buf[len++] = '\x1b';
    buf[len++] = '[';
    appendDigits(buf, len, row <= rows ? row : rows);
    buf[len++] = 'H';
    if (row > rows) {  // below the last row: one line scrolled up
      buf[len++] = '\r';
      buf[len++] = '\n';
    }
  }
  writeFully(s.outFd, buf, len);
}

// Gives the terminal back, once. `when` is how tcsetattr applies the settings:
// the signal path does not wait for output to drain (the terminal may be gone).
// On the ways out the program did not choose (`unplanned`), `prefix` and the
// move to the prompt's row go out first; on the regular way the console has
// put the cursor there itself.
bool restoreState(RawMode::State& s, int when, bool unplanned, std::string_view prefix = {}) {
  if (s.restored.exchange(true)) return false;
  const int savedErrno = errno;
  if (!s.suspended.load()) {
    if (unplanned) writePromptMove(s, prefix);
    writeFully(s.outFd, RawMode::kLeaveSequence.data(), RawMode::kLeaveSequence.size());
  }
  ::tcsetattr(s.inFd, when, &s.saved);
  errno = savedErrno;
  return true;
}

void wake(RawMode::State& s) {
  if (s.changePipe[1] >= 0) {
    const char byte = 1;
    (void)!::write(s.changePipe[1], &byte, 1);  // a full pipe already wakes the wait
  }
}

// Takes raw mode back after a stop. From the background the terminal cannot
// be taken: tcsetattr then stops the process again (SIGTTOU) until it is
// brought to the foreground, and goes on from there.
void resumeState(RawMode::State& s) {
  if (s.restored.load()) return;
  const int savedErrno = errno;
  sigset_t ttou;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  ::sigprocmask(SIG_UNBLOCK, &ttou, nullptr);
  ::tcsetattr(s.inFd, TCSANOW, &s.raw);
  s.suspended.store(false);
  s.resumed.store(true);
  wake(s);
  errno = savedErrno;
}

void onFatalSignal(int sig) {
  RawMode::State* s = activeState.load();
  if (s != nullptr) {
    // CAN ends any escape sequence a write cut off half-way; then the cursor
    // goes below what the program left on the screen.
    restoreState(*s, TCSANOW, true, "\x18");
  }
  // Die of the signal as if it had never been caught (it is blocked while this
  // handler runs and is delivered as soon as it returns).
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(sig, &dfl, nullptr);
  ::raise(sig);
}

void onResize(int) {
  RawMode::State* s = activeState.load();
  if (s == nullptr) return;
  const int savedErrno = errno;
  s->resized.store(true);
  wake(*s);
  errno = savedErrno;
}

void installStop();

// A stop from outside (kill -TSTP, a job control shell): the terminal is given
// back as on the way out, then the process stops as if the signal had not been
// caught. When it goes on, raw mode is taken back here (SIGCONT does it too;
// twice does no harm), also when the stop never came: a process whose group
// has no parent in the session (an orphaned group) is not stopped by it.
void onStop(int) {
  RawMode::State* s = activeState.load();
  if (s != nullptr && !s->restored.load() && !s->suspended.load()) {
    const int savedErrno = errno;
    writePromptMove(*s, "\x18");
    writeFully(s->outFd, RawMode::kLeaveSequence.data(), RawMode::kLeaveSequence.size());
    ::tcsetattr(s->inFd, TCSANOW, &s->saved);
    s->suspended.store(true);
    errno = savedErrno;
  }
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(SIGTSTP, &dfl, nullptr);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  ::raise(SIGTSTP);
  // Going on.
  installStop();
  s = activeState.load();
  if (s != nullptr) resumeState(*s);
}

// Going on after a stop of any kind (also SIGSTOP, which cannot be caught).
void onContinue(int) {
  RawMode::State* s = activeState.load();
  if (s != nullptr) resumeState(*s);
}

void installStop() {
  struct sigaction sa {};
  sa.sa_handler = &onStop;
  sigfillset(&sa.sa_mask);
  ::sigaction(SIGTSTP, &sa, nullptr);
}

[[noreturn]] void onTerminate() {
  RawMode::State* s = activeState.load();
  std::terminate_handler next = nullptr;
  if (s != nullptr) {
    next = s->oldTerminate;
    restoreState(*s, TCSADRAIN, true);
  }
  if (next != nullptr && next != &onTerminate) next();
  std::abort();
}

void onExit() {
  RawMode::State* s = activeState.load();
  if (s != nullptr) restoreState(*s, TCSADRAIN, true);
}

}  // namespace

std::unique_ptr<RawMode> RawMode::enter(int inFd, int outFd, RawModeError& error) {
  error = RawModeError::none;
  if (!::isatty(inFd) || !::isatty(outFd)) {
    error = RawModeError::notATerminal;
    return nullptr;
  }
  if (activeState.load() != nullptr) {
    error = RawModeError::alreadyActive;
    return nullptr;
  }
  auto state = std::make_unique<State>();
  state->inFd = inFd;
  state->outFd = outFd;
  if (::tcgetattr(inFd, &state->saved) != 0) {
    error = RawModeError::setupFailed;
    return nullptr;
  }
  if (::pipe2(state->changePipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    state->changePipe[0] = state->changePipe[1] = -1;  // waits then rely on EINTR alone
  }
  termios raw = state->saved;
  raw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  state->raw = raw;

  // Published before the settings change, so that a signal arriving from here
  // on already finds the way back.
  RawMode::State* expected = nullptr;
  if (!activeState.compare_exchange_strong(expected, state.get())) {
    error = RawModeError::alreadyActive;
    return nullptr;
  }
  for (int i = 0; i < kFatalCount; ++i) {
    struct sigaction sa {};
    sa.sa_handler = &onFatalSignal;
    sigfillset(&sa.sa_mask);  // nothing else runs while the terminal is given back
    ::sigaction(kFatalSignals[i], nullptr, &state->oldFatal[i]);
    // A signal the process was told to ignore (nohup) stays ignored.
    if (state->oldFatal[i].sa_handler == SIG_IGN) continue;
    state->fatalInstalled[i] = ::sigaction(kFatalSignals[i], &sa, nullptr) == 0;
  }
  struct sigaction winch {};
  winch.sa_handler = &onResize;
  sigemptyset(&winch.sa_mask);
  winch.sa_flags = SA_RESTART;
  ::sigaction(SIGWINCH, &winch, &state->oldWinch);
  // A process told to ignore stops keeps ignoring them.
  ::sigaction(SIGTSTP, nullptr, &state->oldStop);
  if (state->oldStop.sa_handler != SIG_IGN) {
    installStop();
    struct sigaction cont {};
    cont.sa_handler = &onContinue;
    sigemptyset(&cont.sa_mask);
    sigaddset(&cont.sa_mask, SIGTSTP);
    cont.sa_flags = SA_RESTART;
    ::sigaction(SIGCONT, &cont, &state->oldContinue);
    state->stopInstalled = true;
  }
  state->oldTerminate = std::set_terminate(&onTerminate);
  static const bool atExitRegistered = std::atexit(&onExit) == 0;
  (void)atExitRegistered;

  if (::tcsetattr(inFd, TCSADRAIN, &raw) != 0) {
    RawMode undo(std::move(state));
    undo.state_->restored.store(true);  // nothing to give back but the handlers
    error = RawModeError::setupFailed;
    return nullptr;
  }
  return std::unique_ptr<RawMode>(new RawMode(std::move(state)));
}

RawMode::RawMode(std::unique_ptr<State> state) : state_(std::move(state)) {}

RawMode::~RawMode() {
  restore();
  // The handlers go only after the terminal is back, so no signal can find
  // the terminal raw without a way back.
  for (int i = 0; i < kFatalCount; ++i) {
    if (state_->fatalInstalled[i]) ::sigaction(kFatalSignals[i], &state_->oldFatal[i], nullptr);
  }
  ::sigaction(SIGWINCH, &state_->oldWinch, nullptr);
  if (state_->stopInstalled) {
    ::sigaction(SIGTSTP, &state_->oldStop, nullptr);
    ::sigaction(SIGCONT, &state_->oldContinue, nullptr);
  }
  std::set_terminate(state_->oldTerminate);
  RawMode::State* expected = state_.get();
  activeState.compare_exchange_strong(expected, nullptr);
}

void RawMode::restore() { restoreState(*state_, TCSADRAIN, false); }

RawMode::Changes RawMode::takeChanges() {
  // Emptied before the flags are taken: a change that comes in between leaves
  // a byte behind and so still wakes the next wait.
  if (state_->changePipe[0] >= 0) {
    char drain[64];
    while (::read(state_->changePipe[0], drain, sizeof drain) > 0) {
    }
  }
  Changes c;
  c.resized = state_->resized.exchange(false);
  c.resumed = state_->resumed.exchange(false);
  return c;
}

int RawMode::changeFd() const { return state_->changePipe[0]; }

void RawMode::setPromptRow(int row, int rows) {
  state_->promptRow.store(row);
  state_->promptRows.store(rows);
}

}  // namespace console
