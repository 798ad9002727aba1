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

std::uint16_t word(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// The NUL-terminated text at `at`, which moves past it.
std::string cString(const std::string& bytes, std::size_t& at) {
  const std::size_t end = bytes.find('\0', at);
  if (end == std::string::npos) {
    at = bytes.size();
    return {};
  }
  std::string s = bytes.substr(at, end - at);
  at = end + 1;
  return s;
}

void writeCrashmailPrefs(const std::string& c) {
  for (const char* d : {"", "/inb", "/outb", "/tmp", "/netmail", "/bad"})
    fs::create_directories(c + d);
  std::ofstream p(c + "/crashmail.prefs");
  p << "SYSOP \"Test Caller\"\n"
    << "LOGFILE \"" << c << "/crashmail.log\"\nLOGLEVEL 5\n"
    << "DUPEFILE \"" << c << "/dupes\" 200\nDUPEMODE IGNORE\nDEFAULTZONE 2\n"
    << "INBOUND \"" << c << "/inb\"\nOUTBOUND \"" << c << "/outb\"\n"
    << "TEMPDIR \"" << c << "/tmp\"\nCREATEPKTDIR \"" << c << "/tmp\"\n"
    << "PACKETDIR \"" << c << "/outb\"\nSTATSFILE \"" << c << "/crashmail.stats\"\n"
    << "IMPORTEMPTYNETMAIL\nAKA 2:280/1\nDOMAIN \"FidoNet\"\n"
    << "NODE 2:281/527 \"\" \"\"\n"
    << "ROUTE \"*:*/*.*\" \"2:281/527\" 2:280/1\n"
    << "NETMAIL \"NETMAIL\" 2:280/1 MSG \"" << c << "/netmail\"\n"
    << "AREA \"BAD\" 2:280/1 MSG \"" << c << "/bad\"\n";
}

TEST(CrashmailPeer, ExportsTheListersNetmailRequests) {
  if (test_support::findProgram("crashmail").empty() ||
      test_support::findProgram("timeout").empty())
    GTEST_SKIP() << "crashmail (Debian package crashmail) or timeout is not installed";
  RequestStory story;
  const std::string c = story.dir.path().string() + "/caller";
  writeCrashmailPrefs(c);
  story.dir.write("VIVOVERA.CFG", vivoveraCfg("", c + "/netmail", "C"));

  auto s = story.start();
  ASSERT_TRUE(pickNames(*s, "R", {0, 2, 5}, story.lines));
  ASSERT_TRUE(answerExitWithYes(*s));
  ASSERT_TRUE(s->waitForExit());
  ASSERT_EQ(s->exitCode(), 0) << s->dump();

  ASSERT_TRUE(test_support::runPeer({"crashmail", "SCAN", "SETTINGS", c + "/crashmail.prefs"}, c,
                                    c + "/crashmail.out", 20));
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
  EXPECT_EQ(word(packet, 0), 1);     // origin node
  EXPECT_EQ(word(packet, 2), 527);   // destination node
  EXPECT_EQ(word(packet, 20), 280);  // origin net
  EXPECT_EQ(word(packet, 22), 281);  // destination net
  EXPECT_EQ(word(packet, 46), 2);    // origin zone
  EXPECT_EQ(word(packet, 48), 2);    // destination zone

  std::size_t at = 58;
  for (const char* subject : subjects) {
    ASSERT_LT(at + 14, packet.size()) << "message " << subject << " missing";
    EXPECT_EQ(word(packet, at), 2);  // message type
    EXPECT_EQ(word(packet, at + 4), 527);
    EXPECT_EQ(word(packet, at + 8), 281);
    EXPECT_EQ(word(packet, at + 10) & 0x0002, 0x0002);  // crash, from the flavour C
    at += 14;
    (void)cString(packet, at);  // the date
    EXPECT_EQ(cString(packet, at), "Sysop");
    EXPECT_EQ(cString(packet, at), "REVIDudaro v1.21");
    EXPECT_EQ(cString(packet, at), subject);
    const std::string text = cString(packet, at);
    EXPECT_NE(text.find("\x01INTL 2:281/527 2:280/1\r"), std::string::npos) << text;
    EXPECT_NE(text.find("\x01PID: REVIDUDARO v1.21\r"), std::string::npos) << text;
  }
  EXPECT_EQ(word(packet, at), 0) << "the packet ends after the three messages";

  // crashmail marked every stored message sent (0x0008) and left them in place.
  for (int n = 2; n <= 4; ++n) {
    const std::string msg = test_support::fileText(c + "/netmail/" + std::to_string(n) + ".msg");
    ASSERT_GT(msg.size(), 190u) << n;
    EXPECT_EQ(word(msg, 186) & 0x0008, 0x0008) << n;
    EXPECT_EQ(word(msg, 186) & 0x0902, 0x0902) << n;  // local, file request, crash
  }
}

}  // namespace
}  // namespace e2e
