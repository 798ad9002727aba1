// A program run by the benchmark in a pseudo-terminal, as a user starts it: its
// output fed as it arrives to the terminal emulator of the end-to-end tests
// (libvterm), and the time taken until the screen shows what is waited for.
// So the start of the viewer and of its peer, and a key's way to the screen,
// are measured with the terminal's share in them, as a user meets them.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/e2e/terminal_emulator.h"

namespace bench {

class PtyRun {
 public:
  using Clock = std::chrono::steady_clock;
  using Screen = e2e::TerminalEmulator;

  // Starts `argv` (argv[0] a path) in `dir` on a fresh terminal of `rows` x 80,
  // with TERM=xterm-256color and COLORTERM=truecolor, and without the
  // variables that would make a peer start something else first (LESSOPEN),
  // `env` added ("NAME=value"). The clock runs from just before the program
  // is started.
  PtyRun(const std::vector<std::string>& argv, const std::string& dir, int rows,
         const std::vector<std::string>& extraEnv = {})
      : screen_(rows, 80) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = 80;
    int slave = -1;
    if (::openpty(&master_, &slave, nullptr, nullptr, &ws) != 0) {
      throw std::runtime_error(std::string("openpty: ") + std::strerror(errno));
    }
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string_view v(*e);
      if (v.starts_with("TERM=") || v.starts_with("COLORTERM=") || v.starts_with("LESS") ||
          v.starts_with("QUOBRIX_")) {
        continue;
      }
      env.emplace_back(v);
    }
    env.emplace_back("TERM=xterm-256color");
    env.emplace_back("COLORTERM=truecolor");
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp;
    for (std::string& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (std::string& a : args) argp.push_back(a.data());
    argp.push_back(nullptr);
    screen_.setReplySink([this](std::string_view reply) {
      if (::write(master_, reply.data(), reply.size()) < 0) {
        // A program that reads no more shows in the next wait.
      }
    });
    std::fflush(nullptr);
    started_ = Clock::now();
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      ::setsid();
      ::ioctl(slave, TIOCSCTTY, 0);
      ::dup2(slave, 0);
      ::dup2(slave, 1);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 2);
      for (int fd = 3; fd < 1024; ++fd) ::close(fd);
      if (::chdir(dir.c_str()) != 0) ::_exit(127);
      ::execve(argp[0], argp.data(), envp.data());
      ::_exit(127);
    }
    ::close(slave);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  }

  ~PtyRun() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    if (master_ >= 0) ::close(master_);
  }
  PtyRun(const PtyRun&) = delete;
  PtyRun& operator=(const PtyRun&) = delete;

  [[nodiscard]] Clock::time_point started() const { return started_; }
  [[nodiscard]] const Screen& screen() const { return screen_; }

  // Types `bytes` at the terminal; returns the moment they were written.
  Clock::time_point send(std::string_view bytes) {
    const Clock::time_point at = Clock::now();
    while (!bytes.empty()) {
      const ssize_t n = ::write(master_, bytes.data(), bytes.size());
      if (n > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(n));
      } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
        throw std::runtime_error("the terminal took no input");
      }
    }
    return at;
  }

  // Reads the program's output until `ready` holds on the screen (looked at
  // after each piece read); returns the moment the piece that made it hold
  // was read. Gives up after ten seconds with `what` and the screen.
  Clock::time_point waitFor(const std::function<bool(const Screen&)>& ready, const char* what) {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    char buf[65536];
    for (;;) {
      const ssize_t n = ::read(master_, buf, sizeof buf);
      if (n > 0) {
        const Clock::time_point at = Clock::now();
        screen_.feed(std::string_view(buf, static_cast<std::size_t>(n)));
        if (ready(screen_)) return at;
        continue;
      }
      if (n < 0 && errno != EAGAIN && errno != EINTR) {
        throw std::runtime_error(std::string("the program ended before ") + what + "\n" +
                                 screen_.dump());
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) {
        throw std::runtime_error(std::string("gave up waiting for ") + what + "\n" +
                                 screen_.dump());
      }
      pollfd pfd{master_, POLLIN, 0};
      (void)::poll(&pfd, 1, static_cast<int>(std::min<long long>(left, 100)));
    }
  }

 private:
  Screen screen_;
  int master_ = -1;
  pid_t pid_ = -1;
  Clock::time_point started_;
};

}  // namespace bench
