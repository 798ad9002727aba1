// A fatal signal while the request output runs, in a child process that dies
// of it: during the busy wait the names go to the .TAG file and the other
// program's flag stays; while the request file is written the signal waits
// until the names stand whole in it, then the flow file is made and our flag
// removed; between netmail messages the names not yet saved go to the .TAG
// file. The line on standard error says where the names are.
#include "request/signal_guard.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>

#include "console/test_console.h"
#include "request/write_requests.h"
#include "request_test_support.h"

namespace request {
namespace {

using request_test::tagListOf;
using request_test::WorkDir;

using request_test::WaitingConsole;

struct Death {
  int signal = 0;  // the signal the child died of (0: it did not)
  std::string errorOutput;
};

// Runs `work` in a child with the three signals at their defaults and its
// standard error into a pipe.
Death runChild(const std::function<void()>& work) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    ::dup2(fds[1], STDERR_FILENO);
    for (const int sig : {SIGTERM, SIGHUP, SIGINT}) ::signal(sig, SIG_DFL);
    work();
    ::_exit(0);
  }
  ::close(fds[1]);
  Death death;
  char buf[512];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
    death.errorOutput.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) death.signal = WTERMSIG(status);
  return death;
}

const TagList kThree = tagListOf({"ONE.ZIP", "TWO.ARJ", "THREE.LZH"});

TEST(SignalGuard, SigtermDuringTheBusyWaitKeepsTheNamesInTheTagFile) {
  WorkDir dir;
  dir.write("out/0119020F.BSY", "");  // another program's
  const Death death = runChild([&] {
    WaitingConsole con;
    con.onDelay = [](std::uint64_t now) {
      if (now >= 2000) ::raise(SIGTERM);
    };
    (void)WriteRequests(con, kThree, request_test::outboundConfig(dir.file("out")),
                        dir.file("ALLFILES.EXE"));
  });
  EXPECT_EQ(death.signal, SIGTERM);
  EXPECT_EQ(dir.read("ALLFILES.TAG"), "ONE.ZIP\r\nTWO.ARJ\r\nTHREE.LZH\r\n");
  EXPECT_TRUE(dir.exists("out/0119020F.BSY"));
  EXPECT_FALSE(dir.exists("out/0119020F.REQ"));
  EXPECT_EQ(death.errorOutput,
            "quobrix: ended by a signal; the names not requested are in ALLFILES.TAG.\n");
}

TEST(SignalGuard, LongNamesReachTheTagFileWhole) {
  WorkDir dir;
  dir.write("out/0119020F.BSY", "");
  const std::string longest = std::string(kTagNameMax - 4, 'n') + ".zip";
  TagList names;
  (void)names.add(longest);
  (void)names.add("linux-6.1.tar.gz");
  const Death death = runChild([&] {
    WaitingConsole con;
    con.onDelay = [](std::uint64_t) { ::raise(SIGTERM); };
    (void)WriteRequests(con, names, request_test::outboundConfig(dir.file("out")),
                        dir.file("ALLFILES.EXE"));
  });
  EXPECT_EQ(death.signal, SIGTERM);
  EXPECT_EQ(dir.read("ALLFILES.TAG"), longest + "\r\nlinux-6.1.tar.gz\r\n");
}

TEST(SignalGuard, SighupWhileTheRequestIsWrittenWaitsForTheWholeWriteThenMakesTheFlowFile) {
  const struct {
    const char* what;
    const char* flowName;  // a flow file there before, or none
    std::string flow;      // what it holds before, and after the signal
  } cases[] = {
      {.what = "no flow file yet", .flowName = nullptr, .flow = ""},
      // What the mailer queued for the BBS must survive the signal.
      {.what = "the mailer's flow file",
       .flowName = "out/0119020F.CLO",
       .flow = "^/var/spool/ftn/outb/00000001.pkt\r\n"},
      {.what = "the mailer's flow file in lower case",
       .flowName = "out/0119020f.clo",
       .flow = "#/var/spool/ftn/outb/x.tic\n"},
  };
  for (const auto& c : cases) {
    WorkDir dir;
    dir.write("out/0119020F.REQ", "OLD.ZIP\r\n\x1aJUNK AFTER THE MARK");
    const std::string flowName = c.flowName != nullptr ? c.flowName : "out/0119020F.CLO";
    if (c.flowName != nullptr) dir.write(flowName, c.flow);
    const Death death = runChild([&] {
      SignalGuard::stepSeam = [] { ::raise(SIGHUP); };
      console::TestConsole con;
      (void)WriteRequests(con, kThree, request_test::outboundConfig(dir.file("out")),
                          dir.file("ALLFILES.EXE"));
    });
    EXPECT_EQ(death.signal, SIGHUP) << c.what;
    EXPECT_EQ(dir.read("out/0119020F.REQ"), "OLD.ZIP\r\nONE.ZIP\r\nTWO.ARJ\r\nTHREE.LZH\r\n")
        << c.what;
    EXPECT_TRUE(dir.exists(flowName)) << c.what;
    EXPECT_EQ(dir.read(flowName), c.flow) << c.what;
    EXPECT_FALSE(dir.exists("out/0119020f.bsy")) << c.what;  // ours, removed
    EXPECT_FALSE(dir.exists("ALLFILES.TAG")) << c.what;      // every name is requested
    EXPECT_EQ(death.errorOutput, "") << c.what;
  }
}

TEST(SignalGuard, SigintBetweenNetmailMessagesKeepsTheNamesNotYetSaved) {
  WorkDir dir;
  dir.makeDir("net");
  const Death death = runChild([&] {
    SignalGuard::stepSeam = [] { ::raise(SIGINT); };  // after the first message
    console::TestConsole con;
    (void)WriteRequests(con, kThree, request_test::netmailConfig(dir.file("net")),
                        dir.file("ALLFILES.EXE"));
  });
  EXPECT_EQ(death.signal, SIGINT);
  EXPECT_TRUE(dir.exists("net/2.msg"));
  EXPECT_FALSE(dir.exists("net/3.msg"));
  EXPECT_EQ(dir.read("ALLFILES.TAG"), "TWO.ARJ\r\nTHREE.LZH\r\n");
}

// A name that no subject holds with the password is passed over, not
// delivered: a signal after the next message keeps it with those not saved.
TEST(SignalGuard, ANamePassedOverForItsLengthIsKeptAfterASignal) {
  WorkDir dir;
  dir.makeDir("net");
  const std::string tooLong = std::string(60, 'L') + ".ZIP";
  TagList names;
  for (const std::string& n :
       {std::string("ONE.ZIP"), tooLong, std::string("TWO.ARJ"), std::string("THREE.LZH")})
    (void)names.add(n);
  const Death death = runChild([&] {
    int steps = 0;
    static int* seen = nullptr;
    seen = &steps;
    SignalGuard::stepSeam = [] {
      if (++*seen == 2) ::raise(SIGINT);  // after the second message
    };
    config::ListerConfig c = request_test::netmailConfig(dir.file("net"));
    c.password = "secret";
    console::TestConsole con;
    (void)WriteRequests(con, names, c, dir.file("ALLFILES.EXE"));
  });
  EXPECT_EQ(death.signal, SIGINT);
  EXPECT_TRUE(dir.exists("net/3.msg"));
  EXPECT_FALSE(dir.exists("net/4.msg"));
  EXPECT_EQ(dir.read("ALLFILES.TAG"), tooLong + "\r\nTHREE.LZH\r\n");
}

TEST(SignalGuard, WithoutATagFileTheNamesGoToStandardError) {
  WorkDir dir;
  dir.makeDir("ALLFILES.TAG");  // cannot be written
  dir.write("out/0119020f.bsy", "");
  const Death death = runChild([&] {
    WaitingConsole con;
    con.onDelay = [](std::uint64_t) { ::raise(SIGTERM); };
    (void)WriteRequests(con, kThree, request_test::outboundConfig(dir.file("out")),
                        dir.file("ALLFILES.EXE"));
  });
  EXPECT_EQ(death.signal, SIGTERM);
  EXPECT_EQ(death.errorOutput,
            "quobrix: ended by a signal; the names not requested could not be written to "
            "ALLFILES.TAG:\nONE.ZIP\nTWO.ARJ\nTHREE.LZH\n");
}

TEST(SignalGuard, AfterTheRouteTheHandlersAreThoseFromBefore) {
  struct sigaction before {};
  ::sigaction(SIGTERM, nullptr, &before);
  {
    const SignalGuard guard("X.TAG", {"ONE.ZIP"});
    struct sigaction during {};
    ::sigaction(SIGTERM, nullptr, &during);
    EXPECT_NE(during.sa_handler, before.sa_handler);
  }
  struct sigaction after {};
  ::sigaction(SIGTERM, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
}  // namespace request
