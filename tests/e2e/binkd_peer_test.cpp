// A file request that reaches a real BBS: the lister, in a pty, requests two
// files with R and exits; a real binkd caller calls a real binkd BBS through a
// pipe, the BBS's request hook answers with the files, and they arrive in the
// caller's inbound byte for byte, the outbound left empty. And while binkd is
// in a session with the BBS (its own busy flag standing), a second lister run
// waits, then writes its request after the session, so that binkd's deleting
// the old request file loses none of the new names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/keys.h"
#include "tests/e2e/request_story.h"
#include "tests/support/fidonet_peers.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using test_support::BinkdPair;

bool peersMissing(std::string& why) {
  for (const char* p : {"binkd", "timeout"}) {
    if (test_support::findProgram(p).empty()) {
      why = std::string(p) + " is not installed (Debian package " +
            (p[0] == 'b' ? "binkd" : "coreutils") + ")";
      return true;
    }
  }
  return false;
}

// Bytes no text file would hold, so that a file arriving whole is seen to.
std::string binaryContent(int seed) {
  std::string bytes;
  for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 7 + seed) & 0xFF);
  return bytes;
}

TEST(BinkdPeer, ARequestFromTheListerBringsTheFilesBack) {
  std::string why;
  if (peersMissing(why)) GTEST_SKIP() << why;
  RequestStory story;
  const BinkdPair peers(story.dir.path().string() + "/peers");
  story.dir.write("peers/bbs/files/FILE0002.ZIP", binaryContent(2));
  story.dir.write("peers/bbs/files/FILE0005.ZIP", binaryContent(5));
  story.dir.write("peers/bbs/files/FILE0003.ZIP", "not asked for");
  story.dir.write("VIVOVERA.CFG", vivoveraCfg(peers.outbound(), "", "c"));

  auto s = story.start();
  ASSERT_TRUE(pickNames(*s, "R", {1, 4}, story.lines));
  ASSERT_TRUE(answerExitWithYes(*s));
  ASSERT_TRUE(s->waitForExit());
  ASSERT_EQ(s->exitCode(), 0) << s->dump();
  ASSERT_EQ(story.dir.read("peers/caller/outb/0119020F.REQ"), "FILE0002.ZIP\r\nFILE0005.ZIP\r\n");
  ASSERT_TRUE(story.dir.exists("peers/caller/outb/0119020F.CLO"));

  ASSERT_TRUE(peers.poll()) << peers.callerLog();
  EXPECT_NE(peers.callerLog().find("done (to 2:281/527@fidonet, OK"), std::string::npos)
      << peers.callerLog();
  EXPECT_EQ(story.dir.read("peers/bbs/got.req"), "FILE0002.ZIP\r\nFILE0005.ZIP\r\n");
  EXPECT_EQ(story.dir.read("peers/caller/inb/FILE0002.ZIP"), binaryContent(2));
  EXPECT_EQ(story.dir.read("peers/caller/inb/FILE0005.ZIP"), binaryContent(5));
  EXPECT_FALSE(story.dir.exists("peers/caller/inb/FILE0003.ZIP"));
  EXPECT_TRUE(fs::is_empty(peers.outbound()));
}

TEST(BinkdPeer, TheListerWaitsWhileBinkdIsInASessionWithTheNode) {
  std::string why;
  if (peersMissing(why)) GTEST_SKIP() << why;
  RequestStory story;
  const BinkdPair peers(story.dir.path().string() + "/peers");
  story.dir.write("peers/bbs/files/FILE0001.ZIP", binaryContent(1));
  story.dir.write("peers/bbs/files/FILE0002.ZIP", binaryContent(2));
  story.dir.write("VIVOVERA.CFG", vivoveraCfg(peers.outbound(), "", "C"));

  // A first request, and binkd calling with it; the BBS holds the session open.
  auto first = story.start();
  ASSERT_TRUE(pickNames(*first, "r", {0}, story.lines));
  ASSERT_TRUE(answerExitWithYes(*first));
  ASSERT_TRUE(first->waitForExit());
  ASSERT_EQ(first->exitCode(), 0);
  story.dir.write("peers/bbs/hold", "");
  test_support::PeerProcess caller(peers.callerArgs(), peers.root,
                                   peers.root + "/caller/binkd.out");
  ASSERT_TRUE(caller.started());
  ASSERT_TRUE(test_support::waitUntil([&] { return story.dir.exists("peers/bbs/hook-started"); }))
      << peers.callerLog();
  // binkd's own flag, in lower case, stands beside the node's files.
  ASSERT_TRUE(story.dir.exists("peers/caller/outb/0119020f.bsy"));

  auto second = story.start();
  ASSERT_TRUE(pickNames(*second, "r", {1}, story.lines));
  ASSERT_TRUE(answerExitWithYes(*second));
  ASSERT_TRUE(second->waitForText("Another program holds "));
  EXPECT_TRUE(second->screen().screenContains("0119020f.bsy")) << second->dump();

  // The session ends; binkd removes the request it sent and its flag; the
  // lister, still waiting, then writes the new name.
  fs::remove(story.dir.path() / "peers/bbs/hold");
  int code = -1;
  ASSERT_TRUE(caller.wait(code)) << peers.callerLog();
  ASSERT_TRUE(second->waitForExit());
  EXPECT_EQ(second->exitCode(), 0) << second->dump();
  EXPECT_EQ(story.dir.read("peers/caller/inb/FILE0001.ZIP"), binaryContent(1));
  EXPECT_EQ(story.dir.read("peers/caller/outb/0119020F.REQ"), "FILE0002.ZIP\r\n");
  EXPECT_TRUE(story.dir.exists("peers/caller/outb/0119020F.CLO"));

  // The next call brings the second file as well.
  ASSERT_TRUE(peers.poll()) << peers.callerLog();
  EXPECT_EQ(story.dir.read("peers/caller/inb/FILE0002.ZIP"), binaryContent(2));
  EXPECT_TRUE(fs::is_empty(peers.outbound()));
}

}  // namespace
}  // namespace e2e
