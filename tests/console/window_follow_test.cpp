// The terminal console over a pseudo-terminal as the window and the job around
// it change: the screen following the window's size (a resize event at the
// key wait, the request for a bigger window below the minimum, Ctrl-C there),
// a window smaller than the screen drawn cut, a stop from outside and going
// on, and where the shell's prompt lands after a signal.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "console/terminal_console.h"
#include "tests/console/pty_pair.h"

namespace console {
namespace {

constexpr std::string_view kRepaint = "\x1b[0m\x1b[H\x1b[2J";

std::unique_ptr<TerminalConsole> openOn(const Pty& pty) {
  TerminalError error = TerminalError::none;
  auto console = TerminalConsole::open(error, pty.options());
  EXPECT_NE(console, nullptr) << describe(error);
  return console;
}

void cleared(Console& console) { console.screen().fill(Cell{' ', 0x07, true}); }

TEST(WindowFollow, TheScreenTakesTheNewSizeAtTheKeyWait) {
  Pty pty(80, 25);
  auto console = openOn(pty);
  ASSERT_NE(console, nullptr);
  console->followWindowSize(80, 24);
  cleared(*console);
  console->screen().put(3, 3, Cell{'w', 0x1E, false});
  console->present();
  (void)pty.output();

  pty.resize(100, 30);
  ::raise(SIGWINCH);
  const Key event = console->readKey();
  EXPECT_TRUE(isResize(event));
  EXPECT_EQ(console->screen().cols(), 80);  // a wider window keeps the list in 80 columns
  EXPECT_EQ(console->screen().rows(), 30);
  EXPECT_EQ(console->screen().at(3, 3).ch, 'w');  // the content stays where it fits

  // The next wait paints the whole screen; a key typed comes as itself.
  pty.type("k");
  EXPECT_EQ(console->readKey().ch, 'k');
  EXPECT_EQ(pty.output().rfind(kRepaint, 0), 0u);

  // Only wider: the same screen, repainted, and no event.
  pty.resize(120, 30);
  ::raise(SIGWINCH);
  pty.type("j");
  EXPECT_EQ(console->readKey().ch, 'j');
  EXPECT_EQ(pty.output().rfind(kRepaint, 0), 0u);

  pty.resize(80, 25);
  ::raise(SIGWINCH);
  pty.type("n");
  EXPECT_TRUE(isResize(console->readKey()));
  EXPECT_EQ(console->screen().rows(), 25);
  EXPECT_EQ(console->readKey().ch, 'n');
}

TEST(WindowFollow, ALoopThatReadsNoKeyTakesTheNewSizeItself) {
  Pty pty(80, 25);
  auto console = openOn(pty);
  ASSERT_NE(console, nullptr);
  EXPECT_FALSE(console->takeResize());  // not following: the screen keeps its size
  console->followWindowSize(80, 24);
  EXPECT_FALSE(console->takeResize());  // nothing changed
  pty.resize(80, 40);
  ::raise(SIGWINCH);
  EXPECT_TRUE(console->takeResize());
  EXPECT_EQ(console->screen().rows(), 40);
  EXPECT_FALSE(console->takeResize());  // taken once
  pty.type("k");                        // and the next key wait hands out no second event
  EXPECT_EQ(console->readKey().ch, 'k');
}

TEST(WindowFollow, WithoutFollowingASmallerWindowShowsTheTopOfTheScreen) {
  Pty pty(80, 25);
  auto console = openOn(pty);
  ASSERT_NE(console, nullptr);
  cleared(*console);
  console->screen().put(1, 3, Cell{'t', 0x07, false});
  console->screen().put(1, 25, Cell{'b', 0x07, false});
  console->present();
  (void)pty.output();
  pty.resize(80, 20);
  ::raise(SIGWINCH);
  console->present();
  const std::string out = pty.output();
  EXPECT_EQ(out.rfind(kRepaint, 0), 0u);
  EXPECT_NE(out.find('t'), std::string::npos);
  EXPECT_EQ(out.find('b'), std::string::npos) << "row 25 drawn over the bottom row";
  EXPECT_EQ(console->screen().rows(), 25);  // the program's screen is as it was
}

// A child process holding the terminal; `body` runs with the console open and
// the screen presented, and reports through `report`.
struct Child {
  pid_t pid = -1;
  int report = -1;
};

Child startChild(Pty& pty, bool ownGroup,
                 const std::function<void(TerminalConsole&, int report)>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGTSTP, SIGCONT}) ::signal(sig, SIG_DFL);
    // A group of its own, whose parent is in the session: a stop really stops it.
    if (ownGroup) ::setpgid(0, 0);
    TerminalOptions o = pty.options();
    ::close(pty.master);
    TerminalError error = TerminalError::none;
    auto console = TerminalConsole::open(error, o);
    if (console == nullptr) ::_exit(90);
    body(*console, fds[1]);
    ::_exit(0);
  }
  ::close(fds[1]);
  return {pid, fds[0]};
}

// What the child reported, waiting up to limitMs for `bytes` bytes.
std::string readReport(const Child& child, std::size_t bytes, int limitMs = 10000) {
  std::string got;
  for (int waited = 0; got.size() < bytes && waited <= limitMs; waited += 10) {
    pollfd pfd{child.report, POLLIN, 0};
    if (::poll(&pfd, 1, 10) > 0) {
      char buf[64];
      const ssize_t n = ::read(child.report, buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, static_cast<std::size_t>(n));
    }
  }
  return got;
}

int waitEnd(const Child& child, bool& bySignal) {
  int status = 0;
  ::waitpid(child.pid, &status, 0);
  ::close(child.report);
  bySignal = WIFSIGNALED(status);
  return bySignal ? WTERMSIG(status) : WEXITSTATUS(status);
}

void report(int fd, std::string_view what) { (void)!::write(fd, what.data(), what.size()); }

TEST(WindowFollow, BelowTheMinimumTheWindowIsAskedForAndKeysAreDropped) {
  Pty pty(80, 25);
  const Child child = startChild(pty, false, [](TerminalConsole& c, int out) {
    c.followWindowSize(80, 24);
    c.screen().put(1, 1, Cell{'s', 0x07, false});
    c.present();
    report(out, "r");
    const Key first = c.readKey();
    report(out, isResize(first) ? "R" + std::to_string(c.screen().rows()) : std::string("?"));
    report(out, std::string(1, static_cast<char>(c.readKey().ch)));
  });
  ASSERT_EQ(readReport(child, 1), "r");
  std::string seen;
  pty.resize(60, 20);
  ::kill(child.pid, SIGWINCH);
  ASSERT_TRUE(pty.waitForOutput("Please make the window at least 80 x 24 (it is 60 x 20).", seen));
  pty.type("x");
  pty.resize(79, 30);  // still too narrow: the request says so
  ::kill(child.pid, SIGWINCH);
  ASSERT_TRUE(pty.waitForOutput("(it is 79 x 30).", seen));
  pty.type("y\x1b[A");
  pty.resize(90, 30);
  ::kill(child.pid, SIGWINCH);
  EXPECT_EQ(readReport(child, 3), "R30");  // x, y and Up were dropped
  pty.type("q");
  EXPECT_EQ(readReport(child, 1), "q");
  bool bySignal = false;
  EXPECT_EQ(waitEnd(child, bySignal), 0);
  EXPECT_FALSE(bySignal);
}

TEST(WindowFollow, CtrlCWhileTheWindowIsTooSmallEndsAsSigint) {
  Pty pty(80, 25);
  const Child child = startChild(pty, false, [](TerminalConsole& c, int out) {
    c.followWindowSize(80, 24);
    c.present();
    report(out, "r");
    (void)c.readKey();
    report(out, "k");  // not reached
  });
  ASSERT_EQ(readReport(child, 1), "r");
  std::string seen;
  pty.resize(40, 10);
  ::kill(child.pid, SIGWINCH);
  ASSERT_TRUE(pty.waitForOutput("Please make the window at least 80 x 24", seen));
  pty.type("\x03");
  bool bySignal = false;
  EXPECT_EQ(waitEnd(child, bySignal), SIGINT);
  EXPECT_TRUE(bySignal);
  EXPECT_TRUE(pty.isCooked());
  seen += pty.output();
  // The prompt goes below the request's line.
  EXPECT_NE(seen.find("\x1b[2H" + std::string(RawMode::kLeaveSequence)), std::string::npos);
}

TEST(WindowFollow, AStopGivesTheTerminalBackAndGoingOnRepaints) {
  Pty pty(80, 25);
  const Child child = startChild(pty, true, [](TerminalConsole& c, int out) {
    cleared(c);
    for (int row = 1; row <= 3; ++row) c.screen().put(1, row, Cell{'s', 0x07, false});
    c.cursor().visible = false;
    c.present();
    report(out, "r");
    report(out, std::string(1, static_cast<char>(c.readKey().ch)));
  });
  ASSERT_EQ(readReport(child, 1), "r");
  std::string seen;
  ::kill(child.pid, SIGTSTP);
  int status = 0;
  ASSERT_EQ(::waitpid(child.pid, &status, WUNTRACED), child.pid);
  ASSERT_TRUE(WIFSTOPPED(status));
  EXPECT_TRUE(pty.isCooked());
  seen += pty.output();
  // Below the three rows, then the terminal's modes given back.
  EXPECT_NE(seen.find("\x18\x1b[4H" + std::string(RawMode::kLeaveSequence)), std::string::npos)
      << seen;

  seen.clear();
  ::kill(child.pid, SIGCONT);
  pty.type("q");  // the key waits until the program goes on
  EXPECT_EQ(readReport(child, 1), "q");
  seen += pty.output();
  // Raw again, its modes sent again, and the whole screen painted again.
  const std::size_t modes = seen.find("\x1b[?7l");
  EXPECT_NE(modes, std::string::npos) << seen;
  EXPECT_NE(seen.find(kRepaint, modes), std::string::npos) << seen;
  EXPECT_NE(seen.find('s'), std::string::npos);
  bool bySignal = false;
  EXPECT_EQ(waitEnd(child, bySignal), 0);
}

TEST(WindowFollow, GoingOnWhileTheWindowIsTooSmallAsksAgain) {
  Pty pty(80, 25);
  const Child child = startChild(pty, true, [](TerminalConsole& c, int out) {
    c.followWindowSize(80, 24);
    c.present();
    report(out, "r");
    report(out, isResize(c.readKey()) ? "R" : "?");
  });
  ASSERT_EQ(readReport(child, 1), "r");
  std::string seen;
  pty.resize(60, 20);
  ::kill(child.pid, SIGWINCH);
  ASSERT_TRUE(pty.waitForOutput("(it is 60 x 20).", seen));
  ::kill(child.pid, SIGTSTP);
  int status = 0;
  ASSERT_EQ(::waitpid(child.pid, &status, WUNTRACED), child.pid);
  ASSERT_TRUE(WIFSTOPPED(status));
  seen = pty.output();
  ::kill(child.pid, SIGCONT);
  seen.clear();
  ASSERT_TRUE(pty.waitForOutput("Please make the window at least 80 x 24 (it is 60 x 20).", seen));
  pty.resize(80, 30);
  ::kill(child.pid, SIGWINCH);
  EXPECT_EQ(readReport(child, 1), "R");
  bool bySignal = false;
  EXPECT_EQ(waitEnd(child, bySignal), 0);
}

TEST(WindowFollow, AfterASignalThePromptStartsBelowTheScreen) {
  struct Case {
    const char* what;
    int usedRows;  // rows of the 25 that show something
    std::string move;
  } cases[] = {
      {"five rows", 5, "\x1b[6H"},
      {"every row: one line scrolled", 25, "\x1b[25H\r\n"},
  };
  for (const Case& c : cases) {
    Pty pty(80, 25);
    const int used = c.usedRows;
    const Child child = startChild(pty, false, [used](TerminalConsole& tc, int out) {
      cleared(tc);
      for (int row = 1; row <= used; ++row) tc.screen().put(40, row, Cell{'u', 0x1E, false});
      tc.cursor() = Cursor{1, 1, false};
      tc.present();
      report(out, "r");
      ::raise(SIGTERM);
    });
    ASSERT_EQ(readReport(child, 1), "r") << c.what;
    bool bySignal = false;
    EXPECT_EQ(waitEnd(child, bySignal), SIGTERM) << c.what;
    const std::string out = pty.output();
    EXPECT_NE(out.find("\x18" + c.move + std::string(RawMode::kLeaveSequence)), std::string::npos)
        << c.what << ": " << out;
  }
}

}  // namespace
}  // namespace console
