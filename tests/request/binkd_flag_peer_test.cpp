// The busy flag against a real binkd: while the flag the outbound route takes
// stands, binkd does not call the node and leaves its request and flow files
// alone; once it is released, binkd calls, sends the request and the BBS
// answers it. The same for a BBS that is a point, whose files lie in its
// boss's point directory.
#include <gtest/gtest.h>

#include <filesystem>

#include "config/lister_config.h"
#include "console/test_console.h"
#include "request/busy_flag.h"
#include "request/outbound_request.h"
#include "request_test_support.h"
#include "tests/support/fidonet_peers.h"

namespace request {
namespace {

TEST(BinkdPeer, DoesNotCallWhileOurFlagStands) {
  if (test_support::findProgram("binkd").empty() || test_support::findProgram("timeout").empty())
    GTEST_SKIP() << "binkd (Debian package binkd) or timeout is not installed";
  test_support::ScratchDir dir("qbr-binkd");
  const test_support::BinkdPair peers(dir.path());
  test_support::writeBytes(dir.file("bbs/files/ONE.ZIP"), "the first file");

  config::ListerConfig cfg = request_test::outboundConfig(peers.outbound());
  console::TestConsole con;
  ASSERT_TRUE(WriteOutboundRequest(con, request_test::tagListOf({"ONE.ZIP"}), cfg, "ALLFILES.EXE")
                  .isDone());

  BusyFlag ours(busyFlagName(cfg.requestFileName));
  dos::DosError error = dos::DosError::ok;
  ASSERT_EQ(ours.tryTake(error), BusyFlag::Take::taken);
  ASSERT_TRUE(peers.poll()) << peers.callerLog();
  EXPECT_EQ(peers.calls(), 0) << peers.callerLog();
  EXPECT_EQ(dir.read("caller/outb/0119020F.REQ"), "ONE.ZIP\r\n");
  EXPECT_TRUE(dir.exists("caller/outb/0119020F.CLO"));
  EXPECT_TRUE(std::filesystem::is_empty(peers.inbound()));

  ASSERT_EQ(ours.release(), dos::DosError::ok);
  ASSERT_TRUE(peers.poll()) << peers.callerLog();
  EXPECT_EQ(peers.calls(), 1) << peers.callerLog();
  EXPECT_NE(peers.callerLog().find("done (to 2:281/527@fidonet, OK"), std::string::npos)
      << peers.callerLog();
  EXPECT_EQ(dir.read("caller/inb/ONE.ZIP"), "the first file");
  EXPECT_TRUE(std::filesystem::is_empty(peers.outbound()));
}

// A BBS that is a point: the request goes to its boss's point directory, as
// the BBS line's address gives it, and binkd sends it from there.
TEST(BinkdPeer, FetchesFromAPointThroughItsBosssPointDirectory) {
  if (test_support::findProgram("binkd").empty() || test_support::findProgram("timeout").empty())
    GTEST_SKIP() << "binkd (Debian package binkd) or timeout is not installed";
  test_support::ScratchDir dir("qbr-binkd");
  const test_support::BinkdPair peers(dir.path(), "2:281/527.3");
  test_support::writeBytes(dir.file("bbs/files/ONE.ZIP"), "the point's file");
  test_support::writeBytes(dir.file("VIVOVERA.CFG"),
                           "Outbound " + peers.outbound() +
                               "\r\nNetmail \r\n2\r\n280\r\n1\r\n0\r\nALLFILES.EXE "
                               "2:281/527.3@fidonet C\r\n");
  config::ListerConfig cfg;
  ASSERT_EQ(config::LoadConfig("ALLFILES.EXE", cfg, dir.file("VIVOVERA.CFG")), dos::DosError::ok);
  console::TestConsole con;
  ASSERT_TRUE(WriteOutboundRequest(con, request_test::tagListOf({"ONE.ZIP"}), cfg, "ALLFILES.EXE")
                  .isDone());
  EXPECT_EQ(dir.read("caller/outb/0119020f.pnt/00000003.REQ"), "ONE.ZIP\r\n");
  EXPECT_TRUE(dir.exists("caller/outb/0119020f.pnt/00000003.CLO"));

  // Our point flag keeps binkd from calling; the boss's flag is another node's.
  BusyFlag ours(busyFlagName(cfg.requestFileName));
  dos::DosError error = dos::DosError::ok;
  ASSERT_EQ(ours.tryTake(error), BusyFlag::Take::taken);
  EXPECT_EQ(ours.name(), dir.file("caller/outb/0119020f.pnt/00000003.bsy"));
  ASSERT_TRUE(peers.poll()) << peers.callerLog();
  EXPECT_EQ(peers.calls(), 0) << peers.callerLog();
  ASSERT_EQ(ours.release(), dos::DosError::ok);

  ASSERT_TRUE(peers.poll()) << peers.callerLog();
  EXPECT_NE(peers.callerLog().find("done (to 2:281/527.3@fidonet, OK"), std::string::npos)
      << peers.callerLog();
  EXPECT_EQ(dir.read("caller/inb/ONE.ZIP"), "the point's file");
  EXPECT_TRUE(std::filesystem::is_empty(dir.file("caller/outb/0119020f.pnt")));
}

}  // namespace
}  // namespace request
