// The console on a real terminal (see terminal_console.h).
#include "console/terminal_console.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace console {

namespace {

// How often keyPressed() asks the terminal, in milliseconds of the coarse
// clock; between two looks it answers from the keys already decoded.
constexpr std::uint64_t kPollIntervalMs = 4;

std::uint64_t clockMs(clockid_t clock) {
  timespec ts{};
  ::clock_gettime(clock, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
         static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
}

}  // namespace

std::string_view describe(TerminalError error) {
  switch (error) {
    case TerminalError::none:
      return "no error";
    case TerminalError::notATerminal:
      return "standard input and output must be a terminal";
    case TerminalError::alreadyOpen:
      return "the terminal is already in use";
    case TerminalError::setupFailed:
      return "the terminal's settings could not be changed";
  }
  return "unknown terminal error";
}

std::unique_ptr<TerminalConsole> TerminalConsole::open(TerminalError& error,
                                                       const TerminalOptions& options) {
  RawModeError rawError = RawModeError::none;
  std::unique_ptr<RawMode> raw = RawMode::enter(options.inFd, options.outFd, rawError);
  switch (rawError) {
    case RawModeError::none:
      error = TerminalError::none;
      break;
    case RawModeError::notATerminal:
      error = TerminalError::notATerminal;
      return nullptr;
    case RawModeError::alreadyActive:
      error = TerminalError::alreadyOpen;
      return nullptr;
    case RawModeError::setupFailed:
      error = TerminalError::setupFailed;
      return nullptr;
  }
  const Size size = terminalSize(options.outFd);
  ColourMode mode = ColourMode::sixteen;
  switch (options.colours) {
    case TerminalOptions::Colours::fromEnvironment:
      mode = colourModeFromEnvironment();
      break;
    case TerminalOptions::Colours::monochrome:
      mode = ColourMode::monochrome;
      break;
    case TerminalOptions::Colours::sixteen:
      mode = ColourMode::sixteen;
      break;
    case TerminalOptions::Colours::truecolor:
      mode = ColourMode::truecolor;
      break;
  }
  return std::unique_ptr<TerminalConsole>(
      new TerminalConsole(options, size.cols, size.rows, mode, std::move(raw)));
}

TerminalConsole::Size TerminalConsole::terminalSize(int fd) {
  Size size;
  winsize ws{};
  if (::ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    size.cols = ws.ws_col;
    size.rows = ws.ws_row;
  }
  return size;
}

TerminalConsole::TerminalConsole(const TerminalOptions& options, int terminalCols, int terminalRows,
                                 ColourMode colourMode, std::unique_ptr<RawMode> rawMode)
    : Console(std::min(terminalCols, kMaxCols), std::min(terminalRows, kMaxRows)),
      inFd_(options.inFd),
      outFd_(options.outFd),
      terminalCols_(terminalCols),
      terminalRows_(terminalRows),
      colourMode_(colourMode),
      rawMode_(std::move(rawMode)),
      renderer_(colourMode) {
  writeAll(displayModes());
}

TerminalConsole::~TerminalConsole() {
  // A program that ends before drawing anything (a refusal, a usage text)
  // leaves the terminal as it found it.
  if (presented_ || screen() != Screen(screen().cols(), screen().rows())) {
    present();
    // The shell's prompt must start on a fresh line below what stays shown.
    const int row = rowBelowScreen();
    if (row > terminalRows_) {
      writeAll("\x1b[" + std::to_string(terminalRows_) + "H\r\n");
    } else if (row != renderer_.cursorRow() || renderer_.cursorCol() != 1) {
      writeAll("\x1b[" + std::to_string(row) + "H");
    }
  }
  rawMode_->restore();
}

std::string TerminalConsole::displayModes() const {
  // Autowrap off: a glyph in the last column must never scroll the terminal.
  std::string modes = "\x1b[?7l";
  if (keypadOn_) modes += "\x1b=";
  if (mouseOn_) modes += "\x1b[?1000h\x1b[?1006h";
  return modes;
}

void TerminalConsole::writeAll(std::string_view bytes) {
  const char* data = bytes.data();
  std::size_t size = bytes.size();
  while (size > 0) {
    const ssize_t n = ::write(outFd_, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd pfd{outFd_, POLLOUT, 0};
      (void)::poll(&pfd, 1, 100);
      continue;
    }
    return;  // the terminal is gone; input will tell (inputLost)
  }
}

bool TerminalConsole::noteTerminalChanges() {
  const RawMode::Changes changes = rawMode_->takeChanges();
  if (!changes.resized && !changes.resumed) return false;
  // After a stop the terminal was someone else's: its modes are the shell's.
  if (changes.resumed) writeAll(displayModes());
  const Size size = terminalSize(outFd_);
  terminalCols_ = size.cols;
  terminalRows_ = size.rows;
  renderer_.invalidate();
  return true;
}

int TerminalConsole::rowBelowScreen() const {
  int row = renderer_.lastUsedRow() + 1;
  if (renderer_.cursorRow() > 0) {
    row = std::max(row, renderer_.cursorRow() + (renderer_.cursorCol() == 1 ? 0 : 1));
  }
  return row;
}

void TerminalConsole::notePromptRow(int row) { rawMode_->setPromptRow(row, terminalRows_); }

void TerminalConsole::present() {
  noteTerminalChanges();
  // A window smaller than the screen shows the part of it that fits, drawn
  // whole, rather than rows written over each other at its bottom.
  const int cols = std::min(screen().cols(), terminalCols_);
  const int rows = std::min(screen().rows(), terminalRows_);
  std::string bytes;
  if (cols == screen().cols() && rows == screen().rows()) {
    bytes = renderer_.render(screen(), cursor());
  } else {
    Screen shown = screen();
    shown.resize(cols, rows);
    bytes = renderer_.render(shown, cursor());
  }
  // The prompt's row is known before the bytes go out: a signal that comes
  // while or just after they are written must not put the prompt below the
  // screen shown before (the introduction's, over the lister's page).
  notePromptRow(rowBelowScreen());
  writeAll(bytes);
  presented_ = true;
  notePresented(nowMs());
}

void TerminalConsole::readAvailable() {
  unsigned char buffer[512];
  const ssize_t n = ::read(inFd_, buffer, sizeof buffer);
  if (n > 0) {
    const std::uint64_t now = nowMs();
    for (ssize_t i = 0; i < n; ++i) decoder_.feed(buffer[i], now);
    return;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return;
  inputLost();  // end of input or an error: the terminal has hung up
}

void TerminalConsole::waitForInput(int timeoutMs) {
  // The change descriptor wakes the wait also for a resize or a going-on that
  // came after the last look but before the wait began, which no interruption
  // reports; the caller takes the change.
  pollfd fds[2] = {{inFd_, POLLIN, 0}, {rawMode_->changeFd(), POLLIN, 0}};
  const int rc = ::poll(fds, 2, timeoutMs);
  if (rc < 0 && errno != EINTR) inputLost();
  if (rc > 0) takeInput(fds[0].revents);
}

void TerminalConsole::takeInput(short revents) {
  if ((revents & POLLIN) != 0) {
    readAvailable();
  } else if ((revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    inputLost();
  }
}

// A terminal that hung up sends no more keys, and a program waiting for one
// would wait for ever: give the terminal back and end as a hang-up ends it.
void TerminalConsole::inputLost() {
  rawMode_->restore();
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(SIGHUP, &dfl, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGHUP);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(SIGHUP);
  ::_exit(129);  // not reached
}

bool TerminalConsole::windowTooSmall() const {
  return terminalCols_ < minCols() || terminalRows_ < minRows();
}

void TerminalConsole::showRoomRequest() {
  const std::string text = "Please make the window at least " + std::to_string(minCols()) + " x " +
                           std::to_string(minRows()) + " (it is " + std::to_string(terminalCols_) +
                           " x " + std::to_string(terminalRows_) + ").";
  writeAll("\x1b[0m\x1b[H\x1b[2J\x1b[?25l" +
           text.substr(0, static_cast<std::size_t>(std::max(terminalCols_ - 1, 0))));
  renderer_.invalidate();
}

void TerminalConsole::dropKeys() {
  decoder_.advance(nowMs());
  while (decoder_.hasKey()) {
    const Key key = decoder_.takeKey();
    // Ctrl-C still ends the program, as SIGINT would with the terminal's
    // signal keys on (a SIGINT the process was told to ignore does nothing).
    if (key.ch == 3 && key.mouse == Mouse::none) ::raise(SIGINT);
  }
}

void TerminalConsole::waitForRoom() {
  notePromptRow(2);  // a way out meanwhile leaves the prompt below the request
  showRoomRequest();
  while (windowTooSmall()) {
    dropKeys();
    const std::uint64_t now = nowMs();
    int timeout = -1;
    if (const std::uint64_t due = decoder_.deadline(); due != 0) {
      timeout = due > now ? static_cast<int>(std::min<std::uint64_t>(due - now, 1000)) : 0;
    }
    waitForInput(timeout);
    // A new size, or going on after a stop: the request is shown afresh.
    if (noteTerminalChanges() && windowTooSmall()) showRoomRequest();
  }
  // What was typed while the window was too small and is not read yet goes too.
  pollfd pfd{inFd_, POLLIN, 0};
  for (int reads = 0; reads < 64 && ::poll(&pfd, 1, 0) > 0; ++reads) takeInput(pfd.revents);
  dropKeys();
  renderer_.invalidate();
}

bool TerminalConsole::takeResize() {
  noteTerminalChanges();
  if (!followsWindowSize()) return false;
  if (windowTooSmall()) waitForRoom();
  const int cols = std::min(terminalCols_, kMaxCols);
  const int rows = std::min(terminalRows_, kMaxRows);
  if (cols == screen().cols() && rows == screen().rows()) return false;
  resizeScreen(cols, rows);
  renderer_.invalidate();
  return true;
}

Key TerminalConsole::readKey() {
  for (;;) {
    if (takeResize()) return resizeEvent();
    present();
    const std::uint64_t now = nowMs();
    decoder_.advance(now);
    dropStrayMouse();
    if (decoder_.hasKey()) return decoder_.takeKey();
    int timeout = -1;
    if (const std::uint64_t due = decoder_.deadline(); due != 0) {
      timeout = due > now ? static_cast<int>(std::min<std::uint64_t>(due - now, 1000)) : 0;
    }
    waitForInput(timeout);
  }
}

// A report the terminal sent just before mouse reporting went off is no key.
void TerminalConsole::dropStrayMouse() {
  while (!mouseOn_ && decoder_.hasKey() && decoder_.peekKey().mouse != Mouse::none) {
    (void)decoder_.takeKey();
  }
}

bool TerminalConsole::keyPressed() {
  dropStrayMouse();
  if (decoder_.hasKey()) return true;
  const std::uint64_t coarse = clockMs(CLOCK_MONOTONIC_COARSE);
  if (coarse - lastPollMs_ < kPollIntervalMs) return false;
  lastPollMs_ = coarse;
  pollfd pfd{inFd_, POLLIN, 0};
  // A few reads at most: a flood of mouse motion must not keep us here.
  for (int reads = 0; reads < 8 && !decoder_.hasKey(); ++reads) {
    if (::poll(&pfd, 1, 0) <= 0) break;
    takeInput(pfd.revents);
  }
  decoder_.advance(nowMs());
  dropStrayMouse();
  return decoder_.hasKey();
}

void TerminalConsole::delay(int ms) {
  present();
  const std::uint64_t end = nowMs() + static_cast<std::uint64_t>(std::max(ms, 0));
  for (std::uint64_t now = nowMs(); now < end; now = nowMs()) {
    waitForInput(static_cast<int>(end - now));  // keys typed meanwhile are kept
    present();                                  // a resize meanwhile is repainted at once
  }
  decoder_.advance(nowMs());
}

std::uint64_t TerminalConsole::nowMs() { return clockMs(CLOCK_MONOTONIC); }

void TerminalConsole::bell() { writeAll("\a"); }

void TerminalConsole::setMouseReporting(bool on) {
  if (on == mouseOn_) return;
  mouseOn_ = on;
  writeAll(on ? "\x1b[?1000h\x1b[?1006h" : "\x1b[?1006l\x1b[?1000l");
}

void TerminalConsole::setApplicationKeypad(bool on) {
  keypadOn_ = on;
  writeAll(on ? "\x1b=" : "\x1b>");
}

}  // namespace console
