// One program run in a real pseudo-terminal, watched through a terminal emulator:
// the child gets the pty as its standard input and output (and controlling
// terminal), its standard error goes to a pipe so the run-time error report can be
// read apart from the screen. Every wait has a generous limit and fails with a dump
// of the screen: it only guards against a hang, it measures no speed.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/terminal_emulator.h"

namespace e2e {

struct SessionOptions {
  std::vector<std::string> argv;  // argv[0] is the program's path
  std::string workDir;            // empty: the test's own directory
  int rows = 25;
  int cols = 80;
  std::string colorTerm = "truecolor";  // COLORTERM; empty: not set at all
  // Added to the environment; a TERM here replaces the default xterm-256color.
  std::vector<std::pair<std::string, std::string>> env;
  // Standard error on the terminal too (for a shell, whose prompt goes there),
  // instead of the pipe that errorOutput() reads.
  bool stderrToTerminal = false;
  // RLIMIT_FSIZE for the child in bytes (0: none), as `ulimit -f` sets it; the
  // child's SIGXFSZ is at its default, so the limit meets the program as a
  // user's shell would hand it over.
  long fileSizeLimit = 0;
};

inline constexpr int kWaitLimitMs = 10000;

class PtySession {
 public:
  explicit PtySession(SessionOptions options);
  // Kills a child still running; a sanitizer's report on the child's standard
  // error is a test failure.
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Empty when the child was started; else why not.
  [[nodiscard]] const std::string& startError() const { return startError_; }

  // Writes bytes to the terminal as if typed.
  void send(std::string_view bytes);
  void signal(int sig);
  // Signals the terminal's foreground process group (a job a shell started
  // there); false when there is none to signal.
  bool signalForeground(int sig);
  // Resizes the window (the child gets SIGWINCH); `wipe` also loses the screen's
  // content first, as some terminals do.
  void resize(int rows, int cols, bool wipe);

  // Reads the child's output until `ready` holds on the screen.
  [[nodiscard]] testing::AssertionResult waitFor(const std::function<bool()>& ready,
                                                 std::string_view what, int limitMs = kWaitLimitMs);
  [[nodiscard]] testing::AssertionResult waitForText(std::string_view needle,
                                                     int limitMs = kWaitLimitMs);
  // Waits until the child has ended and its standard error is closed; the output
  // written before the end is then all read.
  [[nodiscard]] testing::AssertionResult waitForExit(int limitMs = kWaitLimitMs);

  [[nodiscard]] bool exited() const { return exited_; }
  // Bytes typed that the child has not read yet.
  [[nodiscard]] int unreadInput() const;
  // The exit code; -1 while running or when a signal ended the child.
  [[nodiscard]] int exitCode() const;
  // The signal that ended the child, 0 when none did.
  [[nodiscard]] int termSignal() const;

  [[nodiscard]] const TerminalEmulator& screen() const { return *emulator_; }
  [[nodiscard]] const std::string& rawOutput() const { return raw_; }
  [[nodiscard]] const std::string& errorOutput() const { return stderr_; }

  // Whether the raw output switched a mode on with `set` and never switched it off
  // again with `reset` afterwards (for modes the emulator does not report).
  [[nodiscard]] bool leftOn(std::string_view set, std::string_view reset) const;

  // The terminal's line settings as the child left them, against those it got.
  [[nodiscard]] bool cookedModeRestored() const;
  [[nodiscard]] std::string termiosReport() const;

  // Screen dump plus exit status and standard error, for failure messages.
  [[nodiscard]] std::string dump() const;

 private:
  void pump(int waitMs);
  void reapChild();

  SessionOptions options_;
  std::unique_ptr<TerminalEmulator> emulator_;
  std::string startError_;
  int master_ = -1;
  int slave_ = -1;  // kept open so the line settings outlive the child
  int errRead_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = 0;
  termios initial_{};
  std::string raw_;
  std::string stderr_;
};

}  // namespace e2e
