// The lister's netmail requests through a real tosser: three names requested
// with R and the exit, stored as *.MSG netmail, are exported by crashmail into
// one packet for the BBS whose messages carry the subjects in tag-list order,
// the from and to names, the INTL and PID lines; crashmail marks them sent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/request_story.h"
#include "tests/support/fidonet_peers.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

using test_support::packetText;
using test_support::packetWord;

TEST(CrashmailPeer, ExportsTheListersNetmailRequests) {
  if (test_support::findProgram("crashmail").empty() ||
      test_support::findProgram("timeout").empty())
    GTEST_SKIP() << "crashmail (Debian package crashmail) or timeout is not installed";
  RequestStory story;
  const std::string c = story.dir.path().string() + "/caller";
  const std::string prefs = test_support::writeCrashmailPrefs(c);
  story.dir.write("VIVOVERA.CFG", vivoveraCfg("", c + "/netmail", "C"));

  auto s = story.start();
  ASSERT_TRUE(pickNames(*s, "R", {0, 2, 5}, story.lines));
  ASSERT_TRUE(answerExitWithYes(*s));
  ASSERT_TRUE(s->waitForExit());
  ASSERT_EQ(s->exitCode(), 0) << s->dump();

  ASSERT_TRUE(test_support::runCrashmailScan(c, prefs));
  const std::string log = test_support::fileText(c + "/crashmail.log");
  const char* subjects[] = {"FILE0001.ZIP", "FILE0003.ZIP", "FILE0006.ZIP"};
  for (int n = 2; n <= 4; ++n) {
    EXPECT_NE(log.find("Exporting message #" + std::to_string(n) +
                       " from \"REVIDudaro v1.21\" to \"Sysop\" at 2:281/527"),
              std::string::npos)
        << log;
  }

  std::vector<std::string> packets;
  for (const auto& e : fs::recursive_directory_iterator(c + "/outb"))
    if (e.is_regular_file()) packets.push_back(e.path().filename().string());
  ASSERT_EQ(packets.size(), 1u) << log;
  EXPECT_EQ(packets[0], "0119020f.cut") << "crash mail for 2:281/527";
  const std::string packet = test_support::fileText(c + "/outb/" + packets[0]);
  ASSERT_GE(packet.size(), 58u);
  EXPECT_EQ(packetWord(packet, 0), 1);     // origin node
  EXPECT_EQ(packetWord(packet, 2), 527);   // destination node
  EXPECT_EQ(packetWord(packet, 20), 280);  // origin net
  EXPECT_EQ(packetWord(packet, 22), 281);  // destination net
  EXPECT_EQ(packetWord(packet, 46), 2);    // origin zone
  EXPECT_EQ(packetWord(packet, 48), 2);    // destination zone

  std::size_t at = 58;
  for (const char* subject : subjects) {
    ASSERT_LT(at + 14, packet.size()) << "message " << subject << " missing";
    EXPECT_EQ(packetWord(packet, at), 2);  // message type
    EXPECT_EQ(packetWord(packet, at + 4), 527);
    EXPECT_EQ(packetWord(packet, at + 8), 281);
    EXPECT_EQ(packetWord(packet, at + 10) & 0x0002, 0x0002);  // crash, from the flavour C
    at += 14;
    (void)packetText(packet, at);  // the date
    EXPECT_EQ(packetText(packet, at), "Sysop");
    EXPECT_EQ(packetText(packet, at), "REVIDudaro v1.21");
    EXPECT_EQ(packetText(packet, at), subject);
    const std::string text = packetText(packet, at);
    EXPECT_NE(text.find("\x01INTL 2:281/527 2:280/1\r"), std::string::npos) << text;
    EXPECT_NE(text.find("\x01PID: REVIDUDARO v1.21\r"), std::string::npos) << text;
  }
  EXPECT_EQ(packetWord(packet, at), 0) << "the packet ends after the three messages";

  // crashmail marked every stored message sent (0x0008) and left them in place.
  for (int n = 2; n <= 4; ++n) {
    const std::string msg = test_support::fileText(c + "/netmail/" + std::to_string(n) + ".msg");
    ASSERT_GT(msg.size(), 190u) << n;
    EXPECT_EQ(packetWord(msg, 186) & 0x0008, 0x0008) << n;
    EXPECT_EQ(packetWord(msg, 186) & 0x0902, 0x0902) << n;  // local, file request, crash
  }
}

}  // namespace
}  // namespace e2e
