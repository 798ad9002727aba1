// A pseudo-terminal pair for the terminal console's tests: cooked, of a given
// size, with the bytes the program wrote read back from the master side.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "console/terminal_console.h"

namespace console {

// A pseudo-terminal pair in cooked mode with a given size.
struct Pty {
  int master = -1;
  int slave = -1;
  termios cooked{};

  Pty(int cols, int rows) {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return;
    slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    ::ioctl(master, TIOCSWINSZ, &ws);
    ::tcgetattr(slave, &cooked);
  }
  ~Pty() {
    if (slave >= 0) ::close(slave);
    if (master >= 0) ::close(master);
  }
  TerminalOptions options() const {
    TerminalOptions o;
    o.inFd = slave;
    o.outFd = slave;
    o.colours = TerminalOptions::Colours::sixteen;
    return o;
  }
  void type(const std::string& bytes) const {
    ASSERT_EQ(::write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Everything the program has written so far.
  std::string output() const {
    std::string out;
    char buf[4096];
    pollfd pfd{master, POLLIN, 0};
    while (::poll(&pfd, 1, 0) > 0 && (pfd.revents & POLLIN) != 0) {
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
  }
  // A new window size, as a resized terminal window sets it; the pty is no
  // process's controlling terminal, so SIGWINCH is the test's to send.
  void resize(int cols, int rows) const {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    ::ioctl(master, TIOCSWINSZ, &ws);
  }
  // Reads what the program writes until `needle` is among it (at most
  // limitMs); everything read is appended to `seen`.
  bool waitForOutput(std::string_view needle, std::string& seen, int limitMs = 10000) const {
    for (int waited = 0; seen.find(needle) == std::string::npos; waited += 10) {
      if (waited > limitMs) return false;
      pollfd pfd{master, POLLIN, 0};
      ::poll(&pfd, 1, 10);
      seen += output();
    }
    return true;
  }
  bool isRaw() const {
    termios now{};
    return ::tcgetattr(slave, &now) == 0 && (now.c_lflag & (ICANON | ECHO | ISIG)) == 0;
  }
  bool isCooked() const {
    termios now{};
    if (::tcgetattr(slave, &now) != 0) return false;
    return now.c_lflag == cooked.c_lflag && now.c_iflag == cooked.c_iflag &&
           now.c_oflag == cooked.c_oflag;
  }
};

}  // namespace console
