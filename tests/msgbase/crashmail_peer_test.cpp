// A real peer reads what the base writes: a netmail file request built through
// the base, as the netmail request builds it, is exported by crashmail (the
// Debian *.MSG tosser) into a packet whose from, to, subject, addresses and
// kludge lines are the ones written, and crashmail's Sent mark reads back
// through the base.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "msg_test_support.h"
#include "msgbase/date_time.h"
#include "msgbase/msg_base.h"
#include "tests/support/fidonet_peers.h"

namespace msgbase {
namespace {

using msgtest::readFile;
using msgtest::TempDir;
using msgtest::word;

using test_support::packetText;

TEST(CrashmailPeer, ExportsTheNetmailFileRequest) {
  if (test_support::findProgram("crashmail").empty() ||
      test_support::findProgram("timeout").empty()) {
    GTEST_SKIP() << "crashmail (Debian package crashmail) or timeout is not installed";
  }
  TempDir t;
  const std::string c = t.file("caller");
  const std::string prefs = test_support::writeCrashmailPrefs(c);

  // The message, built with the netmail request's calls (the DOS-style
  // separator at the end of the directory included).
  std::unique_ptr<MsgBase> base;
  ASSERT_TRUE(openMsgBase(base, "F" + c + "/netmail"));
  ASSERT_TRUE(base->lock());
  base->setSpareMode(2);
  base->startNewMessage();
  base->setOrigin({2, 280, 1, 0});
  base->setDestination({2, 281, 527, 0});
  base->setFromName("REVIDudaro v1.21");
  base->setToName("Sysop");
  base->setSubject("FILES.ZIP");
  base->setDateText(dateText(nowPacked()));
  base->setTimeText(timeText(nowPacked()));
  base->setLocal(true);
  base->setFileRequest(true);
  base->setSpareFlag(false);
  base->setReceived(false);
  base->writeLine("\x01PID: REVIDUDARO v1.21");
  ASSERT_TRUE(base->unlock());
  ASSERT_EQ(base->save(), 0);
  ASSERT_EQ(base->getMessageNumber(), 2u);
  closeMsgBase(base);
  ASSERT_TRUE(std::filesystem::exists(c + "/netmail/2.msg"));

  ASSERT_TRUE(test_support::runCrashmailScan(c, prefs));
  const std::string log = readFile(c + "/crashmail.log");
  ASSERT_NE(log.find("Exporting message #2 from \"REVIDudaro v1.21\" to \"Sysop\" at 2:281/527"),
            std::string::npos)
      << log << readFile(c + "/crashmail.out");

  std::string packet;
  for (const auto& e : std::filesystem::recursive_directory_iterator(c + "/outb")) {
    if (e.is_regular_file()) packet = readFile(e.path().string());
  }
  ASSERT_GE(packet.size(), 58u + 14u) << "no packet in the outbound";
  EXPECT_EQ(word(packet, 0), 1);     // origin node
  EXPECT_EQ(word(packet, 2), 527);   // destination node
  EXPECT_EQ(word(packet, 18), 2);    // packet type
  EXPECT_EQ(word(packet, 20), 280);  // origin net
  EXPECT_EQ(word(packet, 22), 281);  // destination net
  EXPECT_EQ(word(packet, 46), 2);    // origin zone
  EXPECT_EQ(word(packet, 48), 2);    // destination zone

  std::size_t at = 58;
  EXPECT_EQ(word(packet, at), 2);  // message type
  EXPECT_EQ(word(packet, at + 2), 1);
  EXPECT_EQ(word(packet, at + 4), 527);
  EXPECT_EQ(word(packet, at + 6), 280);
  EXPECT_EQ(word(packet, at + 8), 281);
  at += 14;
  (void)packetText(packet, at);  // the date text
  EXPECT_EQ(packetText(packet, at), "Sysop");
  EXPECT_EQ(packetText(packet, at), "REVIDudaro v1.21");
  EXPECT_EQ(packetText(packet, at), "FILES.ZIP");
  const std::string text = packetText(packet, at);
  EXPECT_NE(text.find("\x01INTL 2:281/527 2:280/1\r"), std::string::npos) << text;
  EXPECT_NE(text.find("\x01PID: REVIDUDARO v1.21\r"), std::string::npos) << text;

  // crashmail marked the stored message as sent; the base reads that back.
  ASSERT_TRUE(openMsgBase(base, "F" + c + "/netmail"));
  base->setBookmark(2);
  base->readHeader();
  EXPECT_TRUE(base->isSent());
  EXPECT_TRUE(base->isLocal());
  EXPECT_TRUE(base->isFileRequest());
  EXPECT_EQ(base->getSubject(), "FILES.ZIP");
}

}  // namespace
}  // namespace msgbase
