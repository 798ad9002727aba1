// Tests of the terminal console on a pseudo-terminal: refusal without a
// terminal, raw mode and its restore, keys from the terminal, and the
// terminal given back on every way the process can go down.
#include "console/terminal_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/console/pty_pair.h"

namespace console {
namespace {

bool endsWith(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(TerminalConsole, RefusesWithoutATerminal) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  TerminalOptions o;
  o.inFd = fds[0];
  o.outFd = fds[1];
  TerminalError error = TerminalError::none;
  EXPECT_EQ(TerminalConsole::open(error, o), nullptr);
  EXPECT_EQ(error, TerminalError::notATerminal);
  EXPECT_FALSE(describe(error).empty());
  ::close(fds[1]);
  char c;
  EXPECT_EQ(::read(fds[0], &c, 1), 0);  // nothing was written
  ::close(fds[0]);
}

TEST(TerminalConsole, RawWhileOpenAndGivenBackAfter) {
  Pty pty(100, 30);
  ASSERT_GE(pty.slave, 0);
  {
    TerminalError error = TerminalError::none;
    auto console = TerminalConsole::open(error, pty.options());
    ASSERT_NE(console, nullptr) << describe(error);
    EXPECT_EQ(console->terminalCols(), 100);
    EXPECT_EQ(console->terminalRows(), 30);
    EXPECT_EQ(console->screen().cols(), 80);
    EXPECT_EQ(console->screen().rows(), 30);

    termios raw{};
    ASSERT_EQ(::tcgetattr(pty.slave, &raw), 0);
    EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(raw.c_iflag & (ICRNL | IXON), 0u);
    EXPECT_EQ(pty.output(), "\x1b[?7l");  // autowrap off, nothing cleared

    TerminalError second = TerminalError::none;
    EXPECT_EQ(TerminalConsole::open(second, pty.options()), nullptr);
    EXPECT_EQ(second, TerminalError::alreadyOpen);

    console->screen().fill(Cell{' ', 0x07, true});  // cleared, as console output clears
    console->screen().put(1, 1, Cell{'A', 0x07, false});
    console->cursor() = Cursor{5, 2, true};
  }
  EXPECT_TRUE(pty.isCooked());
  const std::string out = pty.output();
  EXPECT_NE(out.find('A'), std::string::npos);  // the last screen is presented
  // The prompt goes to the start of the row below the cursor's line.
  EXPECT_TRUE(endsWith(out, std::string("\x1b[3H") + std::string(RawMode::kLeaveSequence))) << out;

  TerminalError again = TerminalError::none;  // the terminal is free again
  EXPECT_NE(TerminalConsole::open(again, pty.options()), nullptr);
}

TEST(TerminalConsole, EndingBeforeDrawingLeavesTheScreenAlone) {
  Pty pty(79, 25);
  EXPECT_EQ(TerminalConsole::terminalSize(pty.slave).cols, 79);
  {
    TerminalError error = TerminalError::none;
    auto console = TerminalConsole::open(error, pty.options());
    ASSERT_NE(console, nullptr);
  }
  EXPECT_EQ(pty.output(), "\x1b[?7l" + std::string(RawMode::kLeaveSequence));
  EXPECT_TRUE(pty.isCooked());
}

TEST(TerminalConsole, ResizeRepaintsTheWholeScreen) {
  Pty pty(80, 25);
  TerminalError error = TerminalError::none;
  auto console = TerminalConsole::open(error, pty.options());
  ASSERT_NE(console, nullptr);
  console->screen().put(3, 3, Cell{'w', 0x1E, false});
  console->present();
  (void)pty.output();
  console->present();
  EXPECT_EQ(pty.output(), "");  // nothing changed, nothing sent
  ::raise(SIGWINCH);
  console->present();
  const std::string out = pty.output();
  EXPECT_EQ(out.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u) << out;
  EXPECT_NE(out.find('w'), std::string::npos);
}

// A resize that comes while the program is not waiting must still wake its
// next wait: the descriptor stays readable until the change is taken.
TEST(TerminalConsole, AResizeBeforeAWaitStillWakesIt) {
  Pty pty(80, 25);
  RawModeError error = RawModeError::none;
  auto raw = RawMode::enter(pty.slave, pty.slave, error);
  ASSERT_NE(raw, nullptr);
  ASSERT_GE(raw->changeFd(), 0);
  pollfd pfd{raw->changeFd(), POLLIN, 0};
  EXPECT_EQ(::poll(&pfd, 1, 0), 0);
  ::raise(SIGWINCH);
  ::raise(SIGWINCH);
  EXPECT_EQ(::poll(&pfd, 1, 0), 1);
  const RawMode::Changes first = raw->takeChanges();
  EXPECT_TRUE(first.resized);
  EXPECT_FALSE(first.resumed);
  EXPECT_EQ(::poll(&pfd, 1, 0), 0);
  EXPECT_FALSE(raw->takeChanges().resized);
}

TEST(TerminalConsole, NarrowTerminalGivesANarrowScreen) {
  Pty pty(60, 20);
  TerminalError error = TerminalError::none;
  auto console = TerminalConsole::open(error, pty.options());
  ASSERT_NE(console, nullptr);
  EXPECT_EQ(console->screen().cols(), 60);
  EXPECT_EQ(console->terminalCols(), 60);
}

TEST(TerminalConsole, KeysFromTheTerminal) {
  Pty pty(80, 25);
  TerminalError error = TerminalError::none;
  auto console = TerminalConsole::open(error, pty.options());
  ASSERT_NE(console, nullptr);
  pty.type("\x1b[Ah\x03\x1b");
  // Hang guard only: the bytes are there at once.
  for (int i = 0; i < 400 && !console->keyPressed(); ++i) console->delay(5);
  ASSERT_TRUE(console->keyPressed());
  ASSERT_TRUE(console->keyPressed());  // looking does not take
  EXPECT_EQ(console->readKey(), (Key{72, 0}));
  EXPECT_EQ(console->readKey(), (Key{35, 'h'}));
  EXPECT_EQ(console->readKey(), (Key{46, 3}));  // Ctrl+C is a key, not a signal
  EXPECT_EQ(console->readKey(), (Key{1, 27}));  // after the lone-ESC wait
  EXPECT_FALSE(console->keyPressed());
}

TEST(TerminalConsole, MouseEventsOnlyWhileReportingIsOn) {
  Pty pty(80, 25);
  TerminalError error = TerminalError::none;
  auto console = TerminalConsole::open(error, pty.options());
  ASSERT_NE(console, nullptr);
  (void)pty.output();
  const auto waitForKey = [&] {
    for (int i = 0; i < 400 && !console->keyPressed(); ++i) console->delay(5);  // hang guard
  };
  pty.type("\x1b[<0;7;3Ma");
  waitForKey();
  EXPECT_EQ(console->readKey(), (Key{30, 'a'}));  // the stray report is dropped

  console->setMouseReporting(true);
  EXPECT_TRUE(endsWith(pty.output(), "\x1b[?1000h\x1b[?1006h"));
  pty.type("\x1b[<0;7;3M\x1b[<0;7;3m");
  waitForKey();
  EXPECT_EQ(console->readKey(), (Key{0, 0, Mouse::leftButton, 7, 3}));
  console->setMouseReporting(false);
  EXPECT_TRUE(endsWith(pty.output(), "\x1b[?1006l\x1b[?1000l"));
}

// How a child process leaves while holding the terminal.
enum class WayOut { sigterm, sighup, sigint, sigquit, terminate, exitCall, hangUp };

struct Ending {
  bool bySignal;
  int value;  // the signal or the exit code
};

Ending runChild(Pty& pty, WayOut way) {
  int ready[2];
  if (::pipe(ready) != 0) return {false, -1};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ready[0]);
    rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) ::signal(sig, SIG_DFL);
    TerminalError error = TerminalError::none;
    TerminalOptions o = pty.options();
    ::close(pty.master);
    auto console = TerminalConsole::open(error, o);
    if (console == nullptr) ::_exit(90);
    console->present();
    (void)::write(ready[1], "r", 1);
    switch (way) {
      case WayOut::sigterm:
        ::raise(SIGTERM);
        break;
      case WayOut::sighup:
        ::raise(SIGHUP);
        break;
      case WayOut::sigint:
        ::raise(SIGINT);
        break;
      case WayOut::sigquit:
        ::raise(SIGQUIT);
        break;
      case WayOut::terminate:
        std::terminate();
      case WayOut::exitCall:
        std::exit(3);
      case WayOut::hangUp:
        (void)console->readKey();
        break;
    }
    ::_exit(91);  // the way out did not end the process
  }
  ::close(ready[1]);
  pollfd pfd{ready[0], POLLIN, 0};
  (void)::poll(&pfd, 1, 10000);  // hang guard; the child is ready at once
  ::close(ready[0]);
  Ending e{false, -1};
  if (way == WayOut::hangUp) {
    ::close(pty.master);  // the terminal goes away under a waiting program
    pty.master = -1;
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return e;
  if (WIFSIGNALED(status)) return {true, WTERMSIG(status)};
  if (WIFEXITED(status)) return {false, WEXITSTATUS(status)};
  return e;
}

TEST(TerminalConsole, TerminalIsGivenBackOnEveryWayOut) {
  struct Case {
    const char* name;
    WayOut way;
    Ending expected;
  };
  const Case cases[] = {
      {"SIGTERM", WayOut::sigterm, {true, SIGTERM}},
      {"SIGHUP", WayOut::sighup, {true, SIGHUP}},
      {"SIGINT", WayOut::sigint, {true, SIGINT}},
      {"SIGQUIT", WayOut::sigquit, {true, SIGQUIT}},
      {"std::terminate", WayOut::terminate, {true, SIGABRT}},
      {"exit()", WayOut::exitCall, {false, 3}},
  };
  for (const Case& c : cases) {
    Pty pty(80, 25);
    ASSERT_GE(pty.slave, 0);
    const Ending e = runChild(pty, c.way);
    EXPECT_EQ(e.bySignal, c.expected.bySignal) << c.name;
    EXPECT_EQ(e.value, c.expected.value) << c.name;
    EXPECT_TRUE(pty.isCooked()) << c.name;
    const std::string out = pty.output();
    EXPECT_NE(out.find(RawMode::kLeaveSequence), std::string::npos) << c.name;
  }
}

TEST(TerminalConsole, HangUpEndsAWaitingProgram) {
  Pty pty(80, 25);
  ASSERT_GE(pty.slave, 0);
  const Ending e = runChild(pty, WayOut::hangUp);
  EXPECT_TRUE(e.bySignal);
  EXPECT_EQ(e.value, SIGHUP);
}

}  // namespace
}  // namespace console
