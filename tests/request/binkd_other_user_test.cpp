// The outbound shared with a real binkd that runs as another user, as Debian
// runs it: the binkd user owns the outbound (group-writable, setgid), the
// viewer's user is in its group and writes the request under umask 022, then
// binkd, run as its own user, calls the BBS, brings the file and removes the
// request and the flow file it could not have removed without their group
// write right. A BBS that asks for a password gets it with every name; a BBS
// in another zone is reached through the exact lower-case zone outbound binkd
// opens, even with one of another case beside it. Both users are made by the
// test and removed afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/lister_config.h"
#include "console/test_console.h"
#include "request/outbound_request.h"
#include "request_test_support.h"
#include "tests/support/fidonet_peers.h"
#include "tests/support/test_users.h"

namespace request {
namespace {

using test_support::TestUsers;

// The viewer's side: VIVOVERA.CFG's BBS line `bbsLine` for the outbound, the
// names requested as the caller user. True when the route was done.
bool requestAsCaller(const TestUsers& users, const test_support::ScratchDir& dir,
                     const test_support::BinkdPair& peers, const std::string& bbsLine,
                     std::initializer_list<const char*> names) {
  test_support::writeBytes(
      dir.file("VIVOVERA.CFG"),
      "Outbound " + peers.outbound() + "\r\nNetmail\r\n2\r\n280\r\n1\r\n0\r\n" + bbsLine + "\r\n");
  return users.asCaller([&] {
    config::ListerConfig cfg;
    if (config::LoadConfig(dir.file("ALLFILES.EXE"), cfg, dir.file("VIVOVERA.CFG")) !=
            dos::DosError::ok ||
        !cfg.bbsLineError.empty())
      return 2;
    console::TestConsole con;
    const RequestOutcome r =
        WriteOutboundRequest(con, request_test::tagListOf(names), cfg, dir.file("ALLFILES.EXE"));
    return r.isDone() ? 0 : 1;
  }) == 0;
}

struct Shared {
  explicit Shared(const TestUsers& users, const std::string& bbsAddress = "2:281/527")
      : dir("qbr-shared"), peers(dir.path(), bbsAddress) {
    ::chmod(dir.path().c_str(), 0755);  // both users pass through it
    test_support::writeBytes(dir.file("bbs/files/ONE.ZIP"), "the first file");
    users.giveToMailer(dir.file("bbs"));
    users.giveToMailer(dir.file("caller"));
    ::chmod(dir.file("caller").c_str(), 02775);  // the spool, for a zone outbound
    ::chmod(peers.outbound().c_str(), 02775);
  }
  test_support::ScratchDir dir;
  test_support::BinkdPair peers;
};

TEST(BinkdOtherUser, FetchesTheRequestedFileAndLeavesTheOutboundEmpty) {
  if (const std::string why = TestUsers::whyNot("binkd"); !why.empty()) GTEST_SKIP() << why;
  const TestUsers users;
  if (!users.made()) GTEST_SKIP() << "useradd could not make the test's users";
  const Shared shared(users);
  ASSERT_TRUE(
      requestAsCaller(users, shared.dir, shared.peers, "ALLFILES.EXE 2:281/527 C", {"ONE.ZIP"}));
  ASSERT_TRUE(shared.dir.exists("caller/outb/0119020F.REQ"));
  ASSERT_TRUE(shared.dir.exists("caller/outb/0119020F.CLO"));

  ASSERT_TRUE(test_support::runPeer(users.asMailer(shared.peers.callerArgs()), shared.dir.path(),
                                    shared.dir.file("caller/binkd.out")))
      << shared.peers.callerLog();
  EXPECT_NE(shared.peers.callerLog().find("done (to 2:281/527@fidonet, OK"), std::string::npos)
      << shared.peers.callerLog() << shared.dir.read("caller/binkd.out");
  EXPECT_EQ(shared.dir.read("caller/inb/ONE.ZIP"), "the first file") << shared.peers.callerLog();
  EXPECT_TRUE(std::filesystem::is_empty(shared.peers.outbound())) << shared.peers.callerLog();
}

TEST(BinkdOtherUser, ThePasswordReachesTheBbsWithEveryName) {
  if (const std::string why = TestUsers::whyNot("binkd"); !why.empty()) GTEST_SKIP() << why;
  const TestUsers users;
  if (!users.made()) GTEST_SKIP() << "useradd could not make the test's users";
  const Shared shared(users);
  ASSERT_TRUE(requestAsCaller(users, shared.dir, shared.peers,
                              "ALLFILES.EXE 2:281/527 C !Open-Sesame", {"ONE.ZIP", "TWO.ZIP"}));
  ASSERT_TRUE(test_support::runPeer(users.asMailer(shared.peers.callerArgs()), shared.dir.path(),
                                    shared.dir.file("caller/binkd.out")))
      << shared.peers.callerLog();
  // The BBS's request hook got every line whole, the password after the name.
  EXPECT_EQ(shared.dir.read("bbs/got.req"), "ONE.ZIP !Open-Sesame\r\nTWO.ZIP !Open-Sesame\r\n")
      << shared.peers.callerLog();
  EXPECT_EQ(shared.dir.read("caller/inb/ONE.ZIP"), "the first file") << shared.peers.callerLog();
}

// binkd never opens outb.00A: with only that one there it calls with S/R 0/0
// for good. The viewer writes into outb.00a, which it makes beside it.
TEST(BinkdOtherUser, AnotherZoneGoesThroughTheLowerCaseZoneOutbound) {
  if (const std::string why = TestUsers::whyNot("binkd"); !why.empty()) GTEST_SKIP() << why;
  const TestUsers users;
  if (!users.made()) GTEST_SKIP() << "useradd could not make the test's users";
  const Shared shared(users, "10:281/527");
  const std::string upper = shared.dir.file("caller/outb.00A");
  ASSERT_TRUE(std::filesystem::create_directory(upper));
  users.giveToMailer(upper);
  ::chmod(upper.c_str(), 02775);
  ASSERT_TRUE(
      requestAsCaller(users, shared.dir, shared.peers, "ALLFILES.EXE 10:281/527 C", {"ONE.ZIP"}));
  ASSERT_TRUE(shared.dir.exists("caller/outb.00a/0119020F.REQ"));
  EXPECT_TRUE(std::filesystem::is_empty(upper));

  ASSERT_TRUE(test_support::runPeer(users.asMailer(shared.peers.callerArgs()), shared.dir.path(),
                                    shared.dir.file("caller/binkd.out")))
      << shared.peers.callerLog();
  EXPECT_NE(shared.peers.callerLog().find("done (to 10:281/527@fidonet, OK"), std::string::npos)
      << shared.peers.callerLog() << shared.dir.read("caller/binkd.out");
  EXPECT_EQ(shared.dir.read("caller/inb/ONE.ZIP"), "the first file") << shared.peers.callerLog();
  EXPECT_TRUE(std::filesystem::is_empty(shared.dir.file("caller/outb.00a")))
      << shared.peers.callerLog();
}

}  // namespace
}  // namespace request
