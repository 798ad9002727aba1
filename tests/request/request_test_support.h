// What the request tests share: a scratch directory that is the current
// directory while it lives (the .TAG file goes there), tag lists and
// configurations made in one line, the keys the pick list takes, and a run in
// a child process whose files may not grow (a full disk).
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <system_error>

#include "config/lister_config.h"
#include "console/key.h"
#include "console/key_decoder.h"
#include "console/test_console.h"
#include "request/tag_list.h"
#include "tests/support/scratch_dir.h"

namespace request_test {

// A scratch directory that is the current directory until destroyed.
class WorkDir : public test_support::ScratchDir {
 public:
  WorkDir() : test_support::ScratchDir("qbr"), previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(path());
  }
  ~WorkDir() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
  }

 private:
  std::filesystem::path previous_;
};

// A test console on which the program's pauses let the test act: `onDelay`
// sees the clock after each pause (to free a flag, or to send a signal).
class WaitingConsole : public console::TestConsole {
 public:
  std::function<void(std::uint64_t nowMs)> onDelay;
  void delay(int ms) override {
    TestConsole::delay(ms);
    if (onDelay) onDelay(nowMs());
  }
};

[[nodiscard]] inline request::TagList tagListOf(std::initializer_list<const char*> names) {
  request::TagList list;
  for (const char* name : names) (void)list.add(name);
  return list;
}

// The request mode's configuration for the BBS 2:281/527 (crash) seen from
// 2:280/1, with the outbound files in `outbound` and, when given, a netmail
// directory as well.
[[nodiscard]] inline config::ListerConfig outboundConfig(const std::string& outbound,
                                                         const std::string& netmail = "") {
  config::ListerConfig c;
  c.outboundConfigured = true;
  c.outboundPath = outbound + "/0119020F.";
  c.requestFileName = outbound + "/0119020F.REQ";
  c.flowFileName = outbound + "/0119020F.cLO";
  c.crashMarker = "C";
  c.ownAddress = {2, 280, 1, 0};
  c.bbsAddress = {2, 281, 527, 0};
  c.netmailConfigured = !netmail.empty();
  c.netmailPath = netmail;
  c.bbsLineNumber = 7;
  return c;
}

[[nodiscard]] inline config::ListerConfig netmailConfig(const std::string& netmail) {
  config::ListerConfig c;
  c.netmailConfigured = true;
  c.netmailPath = netmail;
  c.ownAddress = {2, 280, 1, 0};
  c.bbsAddress = {2, 281, 527, 0};
  c.bbsLineNumber = 7;
  return c;
}

[[nodiscard]] inline console::Key keyOf(char c) {
  return console::keyForChar(static_cast<std::uint8_t>(c));
}
[[nodiscard]] inline console::Key scanKey(std::uint8_t scan, std::uint8_t ch = 0) {
  console::Key k;
  k.scan = scan;
  k.ch = ch;
  return k;
}
inline const console::Key kEnter = scanKey(console::scan::enter, 13);
inline const console::Key kEsc = scanKey(console::scan::esc, 27);
inline const console::Key kSpace = scanKey(console::scan::space, ' ');
inline const console::Key kDown = scanKey(console::scan::down);
inline const console::Key kUp = scanKey(console::scan::up);

// Runs `work` in a child process whose files may not grow past `limit` bytes,
// as on a full disk, and gives the child's exit code (-1 when it did not exit).
[[nodiscard]] inline int runWithFileLimit(rlim_t limit, const std::function<int()>& work) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit l{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &l);
    ::_exit(work());
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace request_test
