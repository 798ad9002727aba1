// Messages written through the *.MSG base, compared byte for byte with the
// stored-message layout: header fields, date-time text, attributes, the kludge
// lines that carry zones and points, the closing NUL and the two stamps.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <tuple>

#include "msg_test_support.h"
#include "msgbase/date_time.h"
#include "msgbase/fido_msg_base.h"
#include "msgbase/msg_base.h"
#include "msgbase/msg_writer.h"
#include "tests/support/unprivileged.h"

namespace msgbase {
namespace {

using msgtest::dword;
using msgtest::readFile;
using msgtest::TempDir;
using msgtest::word;

std::unique_ptr<MsgBase> openIn(const TempDir& t) {
  std::unique_ptr<MsgBase> base;
  EXPECT_TRUE(openMsgBase(base, "F" + t.dir()));
  return base;
}

// A header image: fields put at their offsets, everything else zero.
struct Header {
  std::string bytes = std::string(190, '\0');
  void text(std::size_t at, const std::string& s) { bytes.replace(at, s.size(), s); }
  void u16(std::size_t at, std::uint16_t v) {
    bytes[at] = static_cast<char>(v & 0xFF);
    bytes[at + 1] = static_cast<char>(v >> 8);
  }
  void u32(std::size_t at, std::uint32_t v) {
    u16(at, static_cast<std::uint16_t>(v));
    u16(at + 2, static_cast<std::uint16_t>(v >> 16));
  }
};

// The sequence the netmail file request uses for one file, through the calls
// it has of the base.
std::uint16_t writeRequest(MsgWriter& b, const FidoAddress& own, const FidoAddress& bbs,
                           bool crash) {
  EXPECT_TRUE(b.lock());
  b.setSpareMode(2);
  b.startNewMessage();
  if (crash) b.setCrash(true);
  b.setOrigin(own);
  b.setDestination(bbs);
  b.setFromName("REVIDudaro v1.21");
  b.setToName("Sysop");
  b.setSubject("FILES.ZIP");
  b.setDateText("12-25-94");
  b.setTimeText("13:45:10");
  b.setLocal(true);
  b.setFileRequest(true);
  b.setSpareFlag(false);
  b.setReceived(false);
  b.writeLine("\x01PID: REVIDUDARO v1.21");
  EXPECT_TRUE(b.unlock());
  return b.save();
}

TEST(FidoMsgWrite, NetmailRequestByteForByte) {
  TempDir t;
  auto base = openIn(t);
  const msgtest::TimeZone tz("QBX-5:30");  // the saved stamp is local time, not UTC
  const std::time_t before = std::time(nullptr);
  ASSERT_EQ(writeRequest(*base, {2, 280, 1, 0}, {2, 281, 527, 0}, false), 0);
  const std::time_t after = std::time(nullptr);
  EXPECT_EQ(base->getMessageNumber(), 2u);
  ASSERT_EQ(msgtest::listDir(t.dir()), std::vector<std::string>{"2.msg"});

  Header h;
  h.text(0, "REVIDudaro v1.21");
  h.text(36, "Sysop");
  h.text(72, "FILES.ZIP");
  h.text(144, "25 Dec 94  13:45:10");
  h.u16(166, 527);
  h.u16(168, 1);
  h.u16(172, 280);
  h.u16(174, 281);
  h.u32(176, packDateTime({1994, 12, 25, 13, 45, 0}));
  h.u16(186, 0x0900);
  const std::string text =
      std::string("\x01INTL 2:281/527 2:280/1\r\x01PID: REVIDUDARO v1.21\r") + '\0';

  const std::string file = readFile(t.file("2.msg"));
  ASSERT_EQ(file.size(), 190 + text.size());
  const std::uint32_t saved = dword(file, 180);
  EXPECT_TRUE(msgtest::isLocalClockBetween(saved, before, after));
  h.u32(180, saved);
  EXPECT_EQ(file.substr(0, 190), h.bytes);
  EXPECT_EQ(file.substr(190), text);
}

TEST(FidoMsgWrite, CrashFlavourSetsTheCrashBit) {
  TempDir t;
  auto base = openIn(t);
  ASSERT_EQ(writeRequest(*base, {2, 280, 1, 0}, {2, 281, 527, 0}, true), 0);
  EXPECT_EQ(word(readFile(t.file("2.msg")), 186), 0x0902);
}

TEST(FidoMsgWrite, KludgeLinesForZonesAndPoints) {
  struct Case {
    const char* what;
    bool originFirst;
    FidoAddress origin;
    FidoAddress destination;
    std::string before;  // text written before the addresses
    std::string text;
  } cases[] = {
      {"origin point",
       true,
       {2, 280, 55, 5},
       {2, 280, 100, 0},
       "",
       "\x01"
       "FMPT 5\r\x01INTL 2:280/100 2:280/55\r"},
      {"origin zone 0", true, {0, 280, 55, 0}, {2, 280, 100, 0}, "", ""},
      {"destination first, origin zone 0",
       false,
       {0, 280, 55, 0},
       {2, 280, 100, 0},
       "",
       "\x01INTL 2:280/100 0:280/55\r"},
      {"destination point",
       true,
       {2, 280, 55, 0},
       {2, 280, 100, 7},
       "",
       "\x01TOPT 7\r\x01INTL 2:280/100 2:280/55\r"},
      {"both points",
       true,
       {2, 280, 55, 5},
       {2, 280, 100, 7},
       "",
       "\x01"
       "FMPT 5\r\x01TOPT 7\r\x01INTL 2:280/100 2:280/55\r"},
      {"both zones 0", true, {0, 1, 2, 0}, {0, 3, 4, 0}, "", ""},
      // The origin's zone is known, so the destination writes the line, zone 0 and all.
      {"destination zone 0 second",
       true,
       {2, 280, 55, 0},
       {0, 3, 4, 0},
       "",
       "\x01INTL 0:3/4 2:280/55\r"},
      {"a line is ended first",
       true,
       {0, 280, 55, 5},
       {0, 3, 4, 0},
       "abc",
       "abc\r\x01"
       "FMPT 5\r"},
      {"an ended line stays",
       true,
       {0, 280, 55, 5},
       {0, 3, 4, 0},
       "abc\r",
       "abc\r\x01"
       "FMPT 5\r"},
  };
  for (const auto& c : cases) {
    TempDir t;
    auto base = openIn(t);
    base->startNewMessage();
    base->writeText(c.before);
    if (c.originFirst) {
      base->setOrigin(c.origin);
      base->setDestination(c.destination);
    } else {
      base->setDestination(c.destination);
      base->setOrigin(c.origin);
    }
    ASSERT_EQ(base->save(), 0) << c.what;
    const std::string file = readFile(t.file("2.msg"));
    EXPECT_EQ(file.substr(190), c.text + '\0') << c.what;
    EXPECT_EQ(word(file, 172), c.origin.net) << c.what;
    EXPECT_EQ(word(file, 168), c.origin.node) << c.what;
    EXPECT_EQ(word(file, 174), c.destination.net) << c.what;
    EXPECT_EQ(word(file, 166), c.destination.node) << c.what;
  }
}

TEST(FidoMsgWrite, HeaderTextsAreCutAtTheirMaxima) {
  TempDir t;
  auto base = openIn(t);
  base->startNewMessage();
  base->setFromName(std::string(40, 'f'));
  base->setToName(std::string(40, 't'));
  base->setSubject(std::string(80, 's'));
  base->setCost(0x1234);
  base->setReplyTo(0x00050007);
  base->setNextReply(0xFFFF0009);
  ASSERT_EQ(base->save(), 0);
  const std::string file = readFile(t.file("2.msg"));
  EXPECT_EQ(file.substr(0, 36), std::string(35, 'f') + '\0');
  EXPECT_EQ(file.substr(36, 36), std::string(35, 't') + '\0');
  EXPECT_EQ(file.substr(72, 72), std::string(71, 's') + '\0');
  EXPECT_EQ(word(file, 170), 0x1234);
  EXPECT_EQ(word(file, 184), 7);
  EXPECT_EQ(word(file, 188), 9);
}

TEST(FidoMsgWrite, DateAndTimeFields) {
  struct Case {
    std::string date;
    std::string time;
    std::string field;  // offsets 144 to 163
    DateTime written;
  } cases[] = {
      {"12-25-94", "13:45", std::string("25 Dec 94  13:45:00") + '\0', {1994, 12, 25, 13, 45, 0}},
      {"13-01-95", "00:00:59", std::string("01 ??? 95  00:00:59") + '\0', {1995, 13, 1, 0, 0, 0}},
      {"01-02-79", "23:59", std::string("02 Jan 79  23:59:00") + '\0', {2079, 1, 2, 23, 59, 0}},
      {"01-02-80", "23:59", std::string("02 Jan 80  23:59:00") + '\0', {1980, 1, 2, 23, 59, 0}},
      // A short date still fills the date part, with blanks; "1:" is no hour.
      {"12-25", "1:2", std::string("25 Dec     1:2:00\0\0\0", 20), {2000, 12, 25, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    TempDir t;
    auto base = openIn(t);
    base->startNewMessage();
    base->setDateText(c.date);
    base->setTimeText(c.time);
    EXPECT_EQ(base->getDateText(), c.date.substr(0, 8));
    EXPECT_EQ(base->getTimeText(), c.time.substr(0, 5));
    ASSERT_EQ(base->save(), 0);
    const std::string file = readFile(t.file("2.msg"));
    EXPECT_EQ(file.substr(144, 20), c.field) << c.date;
    EXPECT_EQ(dword(file, 176), packDateTime(c.written)) << c.date;
  }
}

TEST(FidoMsgWrite, AttributeBits) {
  using Setter = void (MsgBase::*)(bool);
  using Query = bool (MsgBase::*)();
  struct Case {
    Setter set;
    Query is;
    std::uint16_t bit;
  } cases[] = {
      {&MsgBase::setPrivate, &MsgBase::isPrivate, 0x0001},
      {&MsgBase::setCrash, &MsgBase::isCrash, 0x0002},
      {&MsgBase::setReceived, &MsgBase::isReceived, 0x0004},
      {&MsgBase::setSent, &MsgBase::isSent, 0x0008},
      {&MsgBase::setFileAttached, &MsgBase::isFileAttached, 0x0010},
      {&MsgBase::setKillSent, &MsgBase::isKillSent, 0x0080},
      {&MsgBase::setLocal, &MsgBase::isLocal, 0x0100},
      {&MsgBase::setHold, &MsgBase::isHold, 0x0200},
      {&MsgBase::setFileRequest, &MsgBase::isFileRequest, 0x0800},
      {&MsgBase::setReceiptRequest, &MsgBase::isReceiptRequest, 0x1000},
      {&MsgBase::setIsReceipt, &MsgBase::isReceipt, 0x2000},
      {&MsgBase::setAuditRequest, &MsgBase::isAuditRequest, 0x4000},
  };
  TempDir t;
  auto base = openIn(t);
  base->startNewMessage();
  std::uint16_t all = 0;
  for (const auto& c : cases) {
    EXPECT_FALSE(((*base).*c.is)());
    ((*base).*c.set)(true);
    EXPECT_TRUE(((*base).*c.is)());
    EXPECT_EQ(base->readHeaderWord(186), all | c.bit);
    ((*base).*c.set)(false);
    EXPECT_FALSE(((*base).*c.is)());
    ((*base).*c.set)(true);
    all |= c.bit;
  }
  EXPECT_EQ(base->readHeaderWord(186), 0x7B9F);
  ASSERT_EQ(base->save(), 0);
  EXPECT_EQ(word(readFile(t.file("2.msg")), 186), 0x7B9F);
}

TEST(FidoMsgWrite, ALongTextIsWrittenWhole) {
  TempDir t;
  auto base = openIn(t);
  base->startNewMessage();
  std::string text;
  while (text.size() < 10000)
    text += std::string(79, static_cast<char>('a' + text.size() % 26)) + '\r';
  base->writeText(text);
  base->setSubject("LONG");  // a header write after the buffer has moved on
  base->setOrigin({2, 280, 1, 0});
  ASSERT_EQ(base->save(), 0);
  const std::string file = readFile(t.file("2.msg"));
  EXPECT_EQ(file.substr(72, 5), std::string("LONG") + '\0');
  EXPECT_EQ(file.substr(190), text + '\0');
}

TEST(FidoMsgWrite, StartingAnewDiscardsTheUnsavedMessage) {
  TempDir t;
  auto base = openIn(t);
  base->startNewMessage();
  base->writeLine("first");
  base->startNewMessage();
  base->writeLine("second");
  EXPECT_EQ(msgtest::listDir(t.dir()).size(), 1u);  // one temporary file
  ASSERT_EQ(base->save(), 0);
  EXPECT_EQ(msgtest::listDir(t.dir()), std::vector<std::string>{"2.msg"});
  EXPECT_EQ(readFile(t.file("2.msg")).substr(190), std::string("second\r") + '\0');
  // Destroying a base with an unsaved message removes its temporary file.
  base->startNewMessage();
  base.reset();
  EXPECT_EQ(msgtest::listDir(t.dir()), std::vector<std::string>{"2.msg"});
}

TEST(FidoMsgWrite, SaveReportsAMessageThatWasNeverStored) {
  TempDir t;
  std::unique_ptr<MsgBase> base;
  // A directory that does not exist: no temporary file can be made.
  ASSERT_TRUE(openMsgBase(base, "F" + t.file("missing")));
  base->startNewMessage();
  EXPECT_EQ(dynamic_cast<FidoMsgBase&>(*base).getStatus(), msgstatus::noTempName);
  base->setSubject("x");
  base->writeLine("text");
  EXPECT_EQ(base->save(), msgstatus::noTempName);
  EXPECT_EQ(base->getMessageNumber(), 0u);
  // save without a message begun.
  auto other = openIn(t);
  EXPECT_NE(other->save(), 0);
  EXPECT_TRUE(msgtest::listDir(t.dir()).empty());
  // A failed save leaves no current message, whatever was current before: a
  // second save of one message, or a save after a failed start on a message read.
  other->startNewMessage();
  ASSERT_EQ(other->save(), 0);
  EXPECT_EQ(other->getMessageNumber(), 2u);
  EXPECT_NE(other->save(), 0);
  EXPECT_EQ(other->getMessageNumber(), 0u);
  base->setBookmark(2);
  base->startNewMessage();
  EXPECT_EQ(base->save(), msgstatus::noTempName);
  EXPECT_EQ(base->getMessageNumber(), 0u);
  EXPECT_EQ(msgtest::listDir(t.dir()), std::vector<std::string>{"2.msg"});
}

TEST(FidoMsgWrite, DirectoryThatCannotBeWritten) {
  TempDir t;
  std::filesystem::create_directory(t.file("ro"));
  std::filesystem::permissions(
      t.file("ro"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // Root may write into any directory, so the base is used as an ordinary user.
  const auto run = test_support::runUnprivileged(t.path(), [&] {
    std::unique_ptr<MsgBase> base;
    const bool opened = openMsgBase(base, "F" + t.file("ro"));
    if (!opened) return std::tuple{false, false, std::uint16_t{0}, false};
    const bool exists = base->baseExists();
    base->startNewMessage();
    base->writeLine("text");
    const std::uint16_t saved = base->save();
    return std::tuple{true, exists, saved, msgtest::listDir(t.file("ro")).empty()};
  });
  if (run.skipped) GTEST_SKIP() << run.reason;
  ASSERT_TRUE(run.seen) << run.reason;
  const auto [opened, exists, saved, empty] = *run.seen;
  ASSERT_TRUE(opened);
  EXPECT_TRUE(exists);
  EXPECT_EQ(saved, msgstatus::noTempName);
  EXPECT_TRUE(empty);
  std::filesystem::permissions(t.file("ro"), std::filesystem::perms::owner_all);
}

// In a child process whose files may not grow beyond 1000 bytes (a full disk as
// far as the base can tell), writes a message with a text of `size` bytes and
// exits with the low byte of save's code.
int saveUnderFullDisk(const std::string& dir, std::size_t size) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::unique_ptr<MsgBase> base;
    if (!openMsgBase(base, "F" + dir)) ::_exit(250);
    base->startNewMessage();
    base->setSubject("FULL");
    base->writeText(std::string(size, 'x'));
    ::_exit(base->save() & 0xFF);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(FidoMsgWrite, AFullDiskIsReportedAndNothingIsNumbered) {
  for (std::size_t size : {3000u, 10000u}) {  // fails at close; fails on the way
    TempDir t;
    EXPECT_EQ(saveUnderFullDisk(t.dir(), size), kCodeWriteFailed) << size;
    EXPECT_TRUE(msgtest::listDir(t.dir()).empty()) << size;
  }
}

TEST(FidoMsgWrite, TextPositionAtTheTopOfItsRange) {
  TempDir t;
  auto base = openIn(t);
  base->startNewMessage();
  base->writeLine("kept");
  // The text cannot go on past the largest position: nothing is written there,
  // the position does not wrap round, and the message is not numbered.
  base->setTextPosition(0x7FFFFFFF);
  base->writeChar('x');
  EXPECT_EQ(base->getTextPosition(), 0x7FFFFFFF);
  EXPECT_EQ(base->save(), kCodeWriteFailed);
  EXPECT_EQ(base->getMessageNumber(), 0u);
  EXPECT_TRUE(msgtest::listDir(t.dir()).empty());
}

TEST(FidoMsgWrite, NumberTakenByAnEntryTheScanDoesNotSee) {
  TempDir t;
  // A directory named 2.msg is no message, but its name cannot be taken.
  std::filesystem::create_directory(t.file("2.msg"));
  auto base = openIn(t);
  base->startNewMessage();
  base->writeLine("kept");
  EXPECT_EQ(base->save(), 5);
  EXPECT_EQ(base->getMessageNumber(), 0u);
  const auto names = msgtest::listDir(t.dir());
  ASSERT_EQ(names.size(), 2u);  // the directory and the temporary file, kept
  const std::string temp = names[0] == "2.msg" ? names[1] : names[0];
  EXPECT_EQ(readFile(t.file(temp)).substr(190), std::string("kept\r") + '\0');
}

TEST(FidoMsgWrite, ASaveAfterATakenNumberTriesTheNextFreeOne) {
  TempDir t;
  std::filesystem::create_directory(t.file("2.msg"));
  auto base = openIn(t);
  base->startNewMessage();
  base->setSubject("AGAIN");
  base->writeLine("kept");
  ASSERT_EQ(base->save(), 5);
  EXPECT_EQ(base->save(), 5);  // still taken: still waiting, nothing lost
  // The entry goes and a message 3 comes meanwhile: the next save takes 4.
  std::filesystem::remove(t.file("2.msg"));
  msgtest::writeFile(t.file("3.msg"), std::string(190, '\0'));
  ASSERT_EQ(base->save(), 0);
  EXPECT_EQ(base->getMessageNumber(), 4u);
  EXPECT_EQ(msgtest::listDir(t.dir()), (std::vector<std::string>{"3.msg", "4.msg"}));
  EXPECT_EQ(readFile(t.file("4.msg")).substr(190), std::string("kept\r") + '\0');
  // Once numbered, the message is saved: a further save has nothing to store.
  EXPECT_NE(base->save(), 0);
  EXPECT_EQ(msgtest::listDir(t.dir()).size(), 2u);
}

}  // namespace
}  // namespace msgbase
