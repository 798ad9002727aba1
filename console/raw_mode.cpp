// Raw mode and the terminal restore path (see raw_mode.h).
//
// Signal handlers and std::terminate cannot be handed an object, so the state
// of the active RawMode is reachable through one static pointer, activeState: the
// only process-wide state of the console layer, and it exists only for this
// way back. Everything the signal path touches is set up before the pointer is
// published, and the path itself uses only async-signal-safe calls (write,
// tcsetattr, sigaction, raise) and lock-free atomics.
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
  std::atomic<bool> restored{false};
  std::atomic<bool> resized{false};
  int resizePipe[2] = {-1, -1};  // a byte in it for each size change not yet taken
  struct sigaction oldFatal[kFatalCount] {};
  bool fatalInstalled[kFatalCount]{};
  struct sigaction oldWinch {};
  std::terminate_handler oldTerminate = nullptr;

  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  ~State() {
    for (const int fd : resizePipe) {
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

// Gives the terminal back, once. `when` is how tcsetattr applies the settings:
// the signal path does not wait for output to drain (the terminal may be gone).
// `prefix` goes out before the leave sequence.
bool restoreState(RawMode::State& s, int when, std::string_view prefix) {
  if (s.restored.exchange(true)) return false;
  const int savedErrno = errno;
  writeFully(s.outFd, prefix.data(), prefix.size());
  writeFully(s.outFd, RawMode::kLeaveSequence.data(), RawMode::kLeaveSequence.size());
  ::tcsetattr(s.inFd, when, &s.saved);
  errno = savedErrno;
  return true;
}

void onFatalSignal(int sig) {
  RawMode::State* s = activeState.load();
  if (s != nullptr) {
    // CAN ends any escape sequence a write cut off half-way; CR LF puts the
    // shell's prompt on a fresh line.
    restoreState(*s, TCSANOW, "\x18\r\n");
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
  s->resized.store(true);
  if (s->resizePipe[1] >= 0) {
    const int savedErrno = errno;
    const char wake = 1;
    (void)!::write(s->resizePipe[1], &wake, 1);  // a full pipe already wakes the wait
    errno = savedErrno;
  }
}

[[noreturn]] void onTerminate() {
  RawMode::State* s = activeState.load();
  std::terminate_handler next = nullptr;
  if (s != nullptr) {
    next = s->oldTerminate;
    restoreState(*s, TCSADRAIN, "\r\n");
  }
  if (next != nullptr && next != &onTerminate) next();
  std::abort();
}

void onExit() {
  RawMode::State* s = activeState.load();
  if (s != nullptr) restoreState(*s, TCSADRAIN, "\r\n");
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
  if (::pipe2(state->resizePipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    state->resizePipe[0] = state->resizePipe[1] = -1;  // waits then rely on EINTR alone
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
  std::set_terminate(state_->oldTerminate);
  RawMode::State* expected = state_.get();
  activeState.compare_exchange_strong(expected, nullptr);
}

void RawMode::restore() { restoreState(*state_, TCSADRAIN, {}); }

bool RawMode::takeResized() {
  // Emptied before the flag is taken: a change that comes in between leaves a
  // byte behind and so still wakes the next wait.
  if (state_->resizePipe[0] >= 0) {
    char drain[64];
    while (::read(state_->resizePipe[0], drain, sizeof drain) > 0) {
    }
  }
  return state_->resized.exchange(false);
}

int RawMode::resizeFd() const { return state_->resizePipe[0]; }

}  // namespace console
