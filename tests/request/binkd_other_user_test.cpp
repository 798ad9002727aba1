// The outbound shared with a real binkd that runs as another user, as Debian
// runs it: the binkd user owns the outbound (group-writable, setgid), the
// viewer's user is in its group and writes the request under umask 022, then
// binkd, run as its own user, calls the BBS, brings the file and removes the
// request and the flow file it could not have removed without their group
// write right. Both users are made by the test and removed afterwards.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/test_console.h"
#include "request/outbound_request.h"
#include "request_test_support.h"
#include "tests/support/fidonet_peers.h"
#include "tests/support/shell_run.h"

namespace request {
namespace {

// Two users made for the test: `mailer` (binkd, with a group of its own) and
// `caller` (the viewer's user, also in the mailer's group).
class TestUsers {
 public:
  TestUsers() {
    const std::string tag = std::to_string(::getpid() % 100000);
    mailer_ = "qbrftn" + tag;
    caller_ = "qbrusr" + tag;
    made_ = run("useradd --system --no-create-home --user-group --shell /usr/sbin/nologin " +
                mailer_) &&
            run("useradd --system --no-create-home --user-group --shell /usr/sbin/nologin -G " +
                mailer_ + " " + caller_);
  }
  ~TestUsers() {
    for (const std::string& user : {caller_, mailer_}) {
      (void)run("userdel " + user);
      (void)run("groupdel " + user);
    }
  }
  TestUsers(const TestUsers&) = delete;
  TestUsers& operator=(const TestUsers&) = delete;

  [[nodiscard]] bool made() const { return made_; }
  [[nodiscard]] const std::string& mailer() const { return mailer_; }
  [[nodiscard]] const std::string& caller() const { return caller_; }

 private:
  static bool run(const std::string& command) {
    return test_support::runShell(command).status == 0;
  }
  std::string mailer_;
  std::string caller_;
  bool made_ = false;
};

std::string whyNot() {
  if (::geteuid() != 0) return "making users needs root";
  for (const char* p : {"binkd", "timeout", "useradd", "userdel", "groupdel", "setpriv"})
    if (test_support::findProgram(p).empty()) return std::string(p) + " is not installed";
  return {};
}

// Hands everything under `path` to `user`.
void chownTree(const std::string& path, uid_t uid, gid_t gid) {
  ::lchown(path.c_str(), uid, gid);
  for (const auto& e : std::filesystem::recursive_directory_iterator(path))
    ::lchown(e.path().c_str(), uid, gid);
}

TEST(BinkdOtherUser, FetchesTheRequestedFileAndLeavesTheOutboundEmpty) {
  if (const std::string why = whyNot(); !why.empty()) GTEST_SKIP() << why;
  const TestUsers users;
  if (!users.made()) GTEST_SKIP() << "useradd could not make the test's users";
  // getpwnam's record is overwritten by the next call: each is copied at once.
  const passwd* mailer = ::getpwnam(users.mailer().c_str());
  ASSERT_NE(mailer, nullptr);
  const uid_t mailerUid = mailer->pw_uid;
  const gid_t mailerGid = mailer->pw_gid;
  const passwd* caller = ::getpwnam(users.caller().c_str());
  ASSERT_NE(caller, nullptr);
  const uid_t callerUid = caller->pw_uid;
  const gid_t callerGid = caller->pw_gid;

  test_support::ScratchDir dir("qbr-shared");
  ::chmod(dir.path().c_str(), 0755);  // both users pass through it
  const test_support::BinkdPair peers(dir.path());
  test_support::writeBytes(dir.file("bbs/files/ONE.ZIP"), "the first file");
  chownTree(dir.file("bbs"), mailerUid, mailerGid);
  chownTree(dir.file("caller"), mailerUid, mailerGid);
  ASSERT_EQ(::chmod(peers.outbound().c_str(), 02775), 0);

  // The viewer's side, as the caller user under umask 022.
  const pid_t pid = ::fork();
  if (pid == 0) {
    const gid_t groups[] = {callerGid, mailerGid};
    if (::setgroups(2, groups) != 0 || ::setgid(callerGid) != 0 || ::setuid(callerUid) != 0)
      ::_exit(2);
    ::umask(022);
    console::TestConsole con;
    const RequestOutcome r = WriteOutboundRequest(con, request_test::tagListOf({"ONE.ZIP"}),
                                                  request_test::outboundConfig(peers.outbound()),
                                                  dir.file("ALLFILES.EXE"));
    ::_exit(r.isDone() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ASSERT_TRUE(dir.exists("caller/outb/0119020F.REQ"));
  ASSERT_TRUE(dir.exists("caller/outb/0119020F.CLO"));

  // The mailer's side, as the mailer user.
  std::vector<std::string> argv = {"setpriv", "--reuid=" + users.mailer(),
                                   "--regid=" + users.mailer(), "--init-groups"};
  for (const std::string& a : peers.callerArgs()) argv.push_back(a);
  ASSERT_TRUE(test_support::runPeer(argv, dir.path(), dir.file("caller/binkd.out")))
      << peers.callerLog();
  EXPECT_NE(peers.callerLog().find("done (to 2:281/527@fidonet, OK"), std::string::npos)
      << peers.callerLog() << dir.read("caller/binkd.out");
  EXPECT_EQ(dir.read("caller/inb/ONE.ZIP"), "the first file") << peers.callerLog();
  EXPECT_TRUE(std::filesystem::is_empty(peers.outbound())) << peers.callerLog();
}

}  // namespace
}  // namespace request
