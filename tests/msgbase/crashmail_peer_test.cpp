// A real peer reads what the base writes: a netmail file request built through
// the base, as the netmail request builds it, is exported by crashmail (the
// Debian *.MSG tosser) into a packet whose from, to, subject, addresses and
// kludge lines are the ones written, and crashmail's Sent mark reads back
// through the base.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "msg_test_support.h"
#include "msgbase/date_time.h"
#include "msgbase/msg_base.h"

namespace msgbase {
namespace {

using msgtest::readFile;
using msgtest::TempDir;
using msgtest::word;

// Whether `program` can be found on PATH.
bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string candidate = dirs.substr(start, end - start) + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Runs crashmail's export once in `dir` (bounded by timeout, ended by SIGINT),
// with its output in `output`. Returns whether it ran.
bool runCrashmailScan(const std::string& dir, const std::string& prefs, const std::string& output) {
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
      ::dup2(fd, 1);
      ::dup2(fd, 2);
    }
    const int in = ::open("/dev/null", O_RDONLY);
    if (in >= 0) ::dup2(in, 0);
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    ::execlp("timeout", "timeout", "-s", "INT", "20", "crashmail", "SCAN", "SETTINGS",
             prefs.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) != 126 && WEXITSTATUS(status) != 127;
}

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

TEST(CrashmailPeer, ExportsTheNetmailFileRequest) {
  if (!onPath("crashmail") || !onPath("timeout")) {
    GTEST_SKIP() << "crashmail (Debian package crashmail) or timeout is not installed";
  }
  TempDir t;
  const std::string c = t.file("caller");
  for (const char* d : {"", "/inb", "/outb", "/tmp", "/netmail", "/bad"}) {
    std::filesystem::create_directories(c + d);
  }
  const std::string prefs = c + "/crashmail.prefs";
  {
    std::ofstream p(prefs);
    p << "SYSOP \"Test Caller\"\n"
      << "LOGFILE \"" << c << "/crashmail.log\"\n"
      << "LOGLEVEL 5\n"
      << "DUPEFILE \"" << c << "/dupes\" 200\n"
      << "DUPEMODE IGNORE\n"
      << "DEFAULTZONE 2\n"
      << "INBOUND \"" << c << "/inb\"\n"
      << "OUTBOUND \"" << c << "/outb\"\n"
      << "TEMPDIR \"" << c << "/tmp\"\n"
      << "CREATEPKTDIR \"" << c << "/tmp\"\n"
      << "PACKETDIR \"" << c << "/outb\"\n"
      << "STATSFILE \"" << c << "/crashmail.stats\"\n"
      << "IMPORTEMPTYNETMAIL\n"
      << "AKA 2:280/1\n"
      << "DOMAIN \"FidoNet\"\n"
      << "NODE 2:281/527 \"\" \"\"\n"
      << "ROUTE \"*:*/*.*\" \"2:281/527\" 2:280/1\n"
      << "NETMAIL \"NETMAIL\" 2:280/1 MSG \"" << c << "/netmail\"\n"
      << "AREA \"BAD\" 2:280/1 MSG \"" << c << "/bad\"\n";
  }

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

  ASSERT_TRUE(runCrashmailScan(c, prefs, c + "/output.txt"));
  const std::string log = readFile(c + "/crashmail.log");
  ASSERT_NE(log.find("Exporting message #2 from \"REVIDudaro v1.21\" to \"Sysop\" at 2:281/527"),
            std::string::npos)
      << log << readFile(c + "/output.txt");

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
  (void)cString(packet, at);  // the date text
  EXPECT_EQ(cString(packet, at), "Sysop");
  EXPECT_EQ(cString(packet, at), "REVIDudaro v1.21");
  EXPECT_EQ(cString(packet, at), "FILES.ZIP");
  const std::string text = cString(packet, at);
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
