// Starting a child in a pseudo-terminal, feeding its output to the emulator,
// typing into it, and reading how it ended.
#include "tests/e2e/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

// Runs a program on a pseudo-terminal so that a test can type at it and look at its screen. The
// constructor opens the terminal, forks and executes the program; pump() then carries all its
// output into the raw log, the emulator and the stderr text, and notes its end. Nothing runs in
// the background: output is taken in only while a call such as waitFor(), send() or resize()
// pumps, so a test must wait before it looks at the screen. A failed start throws nothing but
// leaves a message that the next wait returns.
extern char** environ;

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// The mode bits compared when the terminal should be restored. The local and output sets are also
// switched on at the start, while INLCR and IGNCR start cleared.
constexpr tcflag_t kLocalFlags = ICANON | ECHO | ECHOE | ECHOK | ISIG | IEXTEN;
constexpr tcflag_t kInputFlags = ICRNL | IXON | INLCR | IGNCR;
constexpr tcflag_t kOutputFlags = OPOST | ONLCR;

// pump() reads until nothing is left, so a blocking descriptor would hang it there.
void setNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// True for an inherited entry that the session replaces or drops. The '=' must follow the name
// directly: "TERM=vt100" matches TERM, "TERMINFO=/x" does not. Inherited LINES and COLUMNS go
// because they could contradict the window size set on the terminal.
bool overridden(std::string_view entry, const SessionOptions& options) {
  for (std::string_view name : {"TERM", "COLORTERM", "LINES", "COLUMNS"}) {
    if (entry.size() > name.size() && entry.substr(0, name.size()) == name &&
        entry[name.size()] == '=') {
      return true;
    }
  }
  for (const auto& [name, value] : options.env) {
    if (entry.size() > name.size() && entry.substr(0, name.size()) == name &&
        entry[name.size()] == '=') {
      return true;
    }
  }
  return false;
}

// Runs in the forked child. errno is saved before other calls can change it, and _exit skips the
// exit handlers and stdio buffers copied from the test process.
[[noreturn]] void childFail(const char* what) {
  const int err = errno;
  dprintf(2, "e2e harness: %s: %s\n", what, std::strerror(err));
  _exit(127);
}

}  // namespace

PtySession::PtySession(SessionOptions options)
    : options_(std::move(options)),
      emulator_(std::make_unique<TerminalEmulator>(options_.rows, options_.cols)) {
  if (options_.argv.empty()) {
    startError_ = "no program given";
    return;
  }
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(options_.rows);
  ws.ws_col = static_cast<unsigned short>(options_.cols);
  if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) {
    startError_ = std::string("openpty: ") + std::strerror(errno);
    return;
  }
  // The copies that dup2 makes in the child do not carry this flag, so descriptors 0 to 2 survive
  // execve.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  // A terminal as a shell leaves it: cooked, echoing, with signals.
  termios tio{};
  tcgetattr(slave_, &tio);
  tio.c_lflag |= kLocalFlags;
  tio.c_iflag = (tio.c_iflag & ~(INLCR | IGNCR)) | ICRNL | IXON;
  tio.c_oflag |= kOutputFlags;
  tcsetattr(slave_, TCSANOW, &tio);
  // Read back rather than copied from tio, since tcsetattr reports success even if it made just
  // some of the changes.
  tcgetattr(slave_, &initial_);

  int errPipe[2];
  if (pipe2(errPipe, O_CLOEXEC) != 0) {
    startError_ = std::string("pipe: ") + std::strerror(errno);
    return;
  }

  std::vector<std::string> envStrings;
  for (char** e = environ; *e != nullptr; ++e) {
    if (!overridden(*e, options_)) envStrings.emplace_back(*e);
  }
  const bool termGiven = std::any_of(options_.env.begin(), options_.env.end(),
                                     [](const auto& kv) { return kv.first == "TERM"; });
  if (!termGiven) envStrings.emplace_back("TERM=xterm-256color");
  if (!options_.colorTerm.empty()) envStrings.push_back("COLORTERM=" + options_.colorTerm);
  for (const auto& [name, value] : options_.env) envStrings.push_back(name + "=" + value);
  // envp and argv hold pointers into the strings, which must not be added to or changed before
  // execve.
  std::vector<char*> envp;
  for (auto& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<char*> argv;
  for (auto& a : options_.argv) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_ = fork();
  if (pid_ < 0) {
    startError_ = std::string("fork: ") + std::strerror(errno);
    close(errPipe[0]);
    close(errPipe[1]);
    return;
  }
  if (pid_ == 0) {
    // Standard error comes first, because childFail() reports there.
    if (dup2(options_.stderrToTerminal ? slave_ : errPipe[1], 2) < 0) _exit(127);
    // Only a session leader without a controlling terminal can take one, so setsid must precede
    // TIOCSCTTY.
    if (setsid() < 0) childFail("setsid");
    if (ioctl(slave_, TIOCSCTTY, 0) != 0) childFail("TIOCSCTTY");
    if (dup2(slave_, 0) < 0 || dup2(slave_, 1) < 0) childFail("dup2");
    // Nothing of the test process beyond the three standard files.
    for (int fd = 3; fd < 1024; ++fd) close(fd);
    // Every signal at its default, SIGXFSZ included: a harness that ignores it
    // would hand that on and hide what the limit does to the program.
    for (int sig = 1; sig < NSIG; ++sig) ::signal(sig, SIG_DFL);
    if (options_.fileSizeLimit > 0) {
      const rlimit limit{static_cast<rlim_t>(options_.fileSizeLimit),
                         static_cast<rlim_t>(options_.fileSizeLimit)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) childFail("setrlimit");
    }
    // A blocked-signal mask outlives execve, so one inherited from the test process would keep
    // signals from the program.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (!options_.workDir.empty() && chdir(options_.workDir.c_str()) != 0) childFail("chdir");
    // execve does not search PATH, and a relative program path is resolved from workDir, as chdir
    // came before.
    execve(argv[0], argv.data(), envp.data());
    childFail(argv[0]);
  }
  // With this write end open, the pipe would never report end of file and waitForExit() could not
  // succeed.
  close(errPipe[1]);
  errRead_ = errPipe[0];
  setNonBlocking(master_);
  setNonBlocking(errRead_);
  // Answers to the program's queries; short, so a plain write takes them whole.
  emulator_->setReplySink([this](std::string_view reply) {
    if (write(master_, reply.data(), reply.size()) < 0) {
      // A child that reads nothing any more shows in the next wait.
    }
  });
}

// Kills a child that is still running and waits for it, so no zombie stays behind.
PtySession::~PtySession() {
  if (pid_ > 0 && !exited_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
  }
  // What the child wrote to standard error before it ended is all in the pipe.
  char buf[8192];
  ssize_t n = 0;
  while (errRead_ >= 0 && (n = read(errRead_, buf, sizeof buf)) > 0) {
    stderr_.append(buf, static_cast<std::size_t>(n));
  }
  // A sanitized build's report fails the story that ran the program, whatever
  // the story looked at.
  if (stderr_.find("Sanitizer") != std::string::npos ||
      stderr_.find("runtime error: ") != std::string::npos) {
    ADD_FAILURE() << "the program reported a fault:\n" << stderr_;
  }
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
  if (errRead_ >= 0) close(errRead_);
}

// Writes all the bytes, pumping whenever the terminal takes no more: a child stuck on its own
// unread output could not get round to reading input.
void PtySession::send(std::string_view bytes) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(kWaitLimitMs);
  while (!bytes.empty() && master_ >= 0) {
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
      return;
    } else if (Clock::now() > deadline) {
      return;  // the child reads nothing any more; the next wait reports it
    } else {
      pump(10);
    }
  }
}

// After a failed fork pid_ is -1, which kill() takes as every process it may signal; after
// reaping, the number may belong to another process.
void PtySession::signal(int sig) {
  if (pid_ > 0 && !exited_) kill(pid_, sig);
}

// Signals the whole foreground process group, as a key like Ctrl-C would, not just the child.
bool PtySession::signalForeground(int sig) {
  if (master_ < 0) return false;
  const pid_t group = tcgetpgrp(master_);
  return group > 0 && kill(-group, sig) == 0;
}

void PtySession::resize(int rows, int cols, bool wipe) {
  // Output already waiting was drawn for the old size, so it is fed in before the emulator
  // changes.
  pump(0);
  emulator_->resize(rows, cols);
  if (wipe) emulator_->wipe();
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  if (master_ >= 0) ioctl(master_, TIOCSWINSZ, &ws);
}

// Waits up to waitMs for output on either descriptor, then drains both; 0 takes just what is
// there.
void PtySession::pump(int waitMs) {
  pollfd fds[2] = {{master_, POLLIN, 0}, {errRead_, POLLIN, 0}};
  const nfds_t count = errRead_ >= 0 ? 2 : 1;
  if (master_ >= 0) poll(fds, count, waitMs);
  char buf[8192];
  for (;;) {
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) break;
    const std::string_view chunk(buf, static_cast<std::size_t>(n));
    raw_.append(chunk);
    emulator_->feed(chunk);
  }
  while (errRead_ >= 0) {
    const ssize_t n = read(errRead_, buf, sizeof buf);
    if (n > 0) {
      stderr_.append(buf, static_cast<std::size_t>(n));
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
      // End of file: the last write end is closed. The -1 is what waitForExit() looks for.
      close(errRead_);
      errRead_ = -1;
    } else {
      break;
    }
  }
  reapChild();
}

void PtySession::reapChild() {
  if (pid_ <= 0 || exited_) return;
  if (waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
}

// Tests the condition after each pump and before the deadline, so even a limit of 0 gets one
// check. Sleeps last 50 ms at most, which lets a silent exit be noticed; with 30 ms left, it
// sleeps 30.
testing::AssertionResult PtySession::waitFor(const std::function<bool()>& ready,
                                             std::string_view what, int limitMs) {
  if (!startError_.empty()) return testing::AssertionFailure() << "not started: " << startError_;
  const auto deadline = Clock::now() + std::chrono::milliseconds(limitMs);
  for (;;) {
    pump(0);
    if (ready()) return testing::AssertionSuccess();
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      return testing::AssertionFailure()
             << "gave up after " << limitMs << " ms waiting for: " << what << "\n"
             << dump();
    }
    pump(static_cast<int>(std::min<long long>(left, 50)));
  }
}

testing::AssertionResult PtySession::waitForText(std::string_view needle, int limitMs) {
  return waitFor([&] { return emulator_->screenContains(needle); },
                 "the screen to show \"" + std::string(needle) + "\"", limitMs);
}

// Asks for the end of standard error as well as the exit, so the error text is complete by then.
testing::AssertionResult PtySession::waitForExit(int limitMs) {
  return waitFor([&] { return exited_ && errRead_ < 0; }, "the program to end", limitMs);
}

int PtySession::unreadInput() const {
  int n = 0;
  if (slave_ < 0 || ioctl(slave_, FIONREAD, &n) != 0) return 0;
  return n;
}

// -1 while the program runs and also when a signal ended it.
int PtySession::exitCode() const {
  return exited_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

int PtySession::termSignal() const {
  return exited_ && WIFSIGNALED(status_) ? WTERMSIG(status_) : 0;
}

// Compares the last places of both sequences in the raw output: set at 300 and reset at 120 means
// left on, the reverse means off. A set that was never sent counts as off.
bool PtySession::leftOn(std::string_view set, std::string_view reset) const {
  const std::size_t on = raw_.rfind(set);
  if (on == std::string::npos) return false;
  const std::size_t off = raw_.rfind(reset);
  return off == std::string::npos || off < on;
}

// Works after the child has ended too, because the parent keeps its own slave descriptor open.
bool PtySession::cookedModeRestored() const {
  termios now{};
  if (slave_ < 0 || tcgetattr(slave_, &now) != 0) return false;
  return (now.c_lflag & kLocalFlags) == (initial_.c_lflag & kLocalFlags) &&
         (now.c_iflag & kInputFlags) == (initial_.c_iflag & kInputFlags) &&
         (now.c_oflag & kOutputFlags) == (initial_.c_oflag & kOutputFlags);
}

std::string PtySession::termiosReport() const {
  termios now{};
  if (slave_ >= 0) tcgetattr(slave_, &now);
  char buf[160];
  std::snprintf(buf, sizeof buf, "lflag %#x (was %#x), iflag %#x (was %#x), oflag %#x (was %#x)",
                now.c_lflag & kLocalFlags, initial_.c_lflag & kLocalFlags,
                now.c_iflag & kInputFlags, initial_.c_iflag & kInputFlags,
                now.c_oflag & kOutputFlags, initial_.c_oflag & kOutputFlags);
  return buf;
}

std::string PtySession::dump() const {
  std::string out = emulator_->dump();
  if (!exited_) {
    out += "program still running\n";
  } else if (WIFEXITED(status_)) {
    out += "exit code " + std::to_string(WEXITSTATUS(status_)) + "\n";
  } else if (WIFSIGNALED(status_)) {
    out += "ended by signal " + std::to_string(WTERMSIG(status_)) + "\n";
  }
  out += "stderr: \"" + stderr_ + "\"\n";
  out += "termios: " + termiosReport() + "\n";
  return out;
}

}  // namespace e2e
