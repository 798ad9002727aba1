// Reading stored messages back: header fields, addresses with zones and points
// from the kludge lines, the date-time field in its layouts, word-wrapped lines,
// and message files from elsewhere that are short or malformed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "msg_test_support.h"
#include "msgbase/fido_msg_base.h"
#include "msgbase/msg_base.h"

namespace msgbase {
namespace {

using msgtest::TempDir;
using msgtest::writeFile;

// A message file image: a header with the given date-time field and
// addresses, followed by `text` as it stands (add the NUL yourself).
std::string messageImage(const std::string& dateField, const std::string& text,
                         const std::string& toName = "Sysop") {
  // The replacements below have the same length as what they replace, so the header stays 190
  // bytes and later offsets hold. toName must fit its 36 bytes, or it runs into the subject at 72.
  std::string h(190, '\0');
  h.replace(0, 4, "Tony");
  h.replace(36, toName.size(), toName);
  h.replace(72, 9, "FILES.ZIP");
  // Cut at 20 bytes so that a long field cannot push the words after it out of place; a shorter
  // one leaves NULs behind it.
  h.replace(144, std::min<std::size_t>(dateField.size(), 20), dateField.substr(0, 20));
  // Stores the low byte first whatever the host's byte order: 527 is 0x020F and becomes 0F 02.
  auto u16 = [&h](std::size_t at, std::uint16_t v) {
    h[at] = static_cast<char>(v & 0xFF);
    h[at + 1] = static_cast<char>(v >> 8);
  };
  u16(166, 527);
  u16(168, 1);
  u16(170, 42);
  u16(172, 280);
  u16(174, 281);
  u16(184, 3);
  u16(186, 0x0101);
  u16(188, 4);
  return h + text;
}

// Tests put a file image into the directory with load, or save a message through the base, and
// then check what the base reads from it. load sets the bookmark before readHeader, because the
// bookmark chooses the message.
class FidoMsgReadTest : public ::testing::Test {
 protected:
  TempDir t;
  std::unique_ptr<MsgBase> base;
  void SetUp() override { ASSERT_TRUE(openMsgBase(base, "F" + t.dir())); }
  // Stores `bytes` as message `n` and reads its header.
  void load(const std::string& bytes, std::uint32_t n = 2) {
    writeFile(t.file(std::to_string(n) + ".MSG"), bytes);
    base->setBookmark(n);
    base->readHeader();
  }
  // getStatus is reached through the concrete class. The cast is to a reference, so a base of
  // another type throws instead of giving a null pointer.
  std::uint16_t status() { return dynamic_cast<FidoMsgBase&>(*base).getStatus(); }
  // Collects the lines up to the end of the text. Text closed by "\r" and NUL gives one last empty
  // line as the end is reached, which is left out; an empty line in the middle is kept.
  std::vector<std::string> lines(std::uint16_t maximum) {
    std::vector<std::string> out;
    while (!base->atEndOfText()) {
      std::string l = base->readLine(maximum);
      if (!l.empty() || !base->atEndOfText()) out.push_back(l);
    }
    return out;
  }
};

TEST_F(FidoMsgReadTest, WrittenMessageReadsBack) {
  base->startNewMessage();
  base->setOrigin({2, 280, 1, 3});
  base->setDestination({2, 281, 527, 4});
  base->setFromName("REVIDudaro v1.21");
  base->setToName("Sysop");
  base->setSubject("FILES.ZIP");
  base->setDateText("03-07-95");
  base->setTimeText("13:45:10");
  base->setCost(9);
  base->setLocal(true);
  base->setFileRequest(true);
  base->writeLine("\x01PID: REVIDUDARO v1.21");
  base->writeLine("Hello there");
  ASSERT_EQ(base->save(), 0);

  std::unique_ptr<MsgBase> reader;
  ASSERT_TRUE(openMsgBase(reader, "F" + t.dir()));
  reader->setDefaultZone(9);  // the INTL line overrides it
  // The first message saved in an empty directory gets number 2, so a search from 1 finds it.
  reader->findFrom(1);
  ASSERT_EQ(reader->getMessageNumber(), 2u);
  reader->readHeader();
  EXPECT_EQ(reader->getFromName(), "REVIDudaro v1.21");
  EXPECT_EQ(reader->getToName(), "Sysop");
  EXPECT_EQ(reader->getSubject(), "FILES.ZIP");
  EXPECT_EQ(reader->getDateText(), "03-07-95");
  // The time reads back as hours and minutes, without the seconds that were set.
  EXPECT_EQ(reader->getTimeText(), "13:45");
  EXPECT_EQ(reader->getCost(), 9);
  EXPECT_TRUE(reader->isLocal());
  EXPECT_TRUE(reader->isFileRequest());
  EXPECT_FALSE(reader->isCrash());
  FidoAddress o, d;
  reader->getOrigin(o);
  reader->getDestination(d);
  EXPECT_EQ(o, (FidoAddress{2, 280, 1, 3}));
  EXPECT_EQ(d, (FidoAddress{2, 281, 527, 4}));
  // The zones and points come from kludge lines within the text, yet looking them up leaves the
  // text position at its start, right after the header.
  EXPECT_EQ(reader->getTextPosition(), 190);
  // The literal is split because F is a hex digit: "\x01F" in one piece would be read as a single
  // escape.
  EXPECT_EQ(reader->readLine(80),
            "\x01"
            "FMPT 3");
  // The remaining kludge lines, the PID line among them, are passed over on the way to the first
  // line of real text.
  EXPECT_EQ(reader->readTextLine(80), "Hello there");
  EXPECT_FALSE(reader->lastLineWrapped());
  EXPECT_EQ(reader->readLine(80), "");
  EXPECT_TRUE(reader->atEndOfText());
  reader->rewindText();
  EXPECT_FALSE(reader->atEndOfText());
  EXPECT_EQ(reader->readChar(), '\x01');
}

TEST_F(FidoMsgReadTest, DefaultZoneWithoutIntl) {
  base->setDefaultZone(3);
  // This text has no INTL, FMPT or TOPT line, so both zones come from the default and both points
  // are 0.
  load(messageImage("25 Dec 94  13:45:10", std::string("text\r") + '\0'));
  FidoAddress o, d;
  base->getOrigin(o);
  base->getDestination(d);
  EXPECT_EQ(o, (FidoAddress{3, 280, 1, 0}));
  EXPECT_EQ(d, (FidoAddress{3, 281, 527, 0}));
  EXPECT_EQ(base->getReplyTo(), 3u);
  EXPECT_EQ(base->getNextReply(), 4u);
  EXPECT_EQ(base->getCost(), 42);
}

TEST_F(FidoMsgReadTest, DateFieldLayouts) {
  // Dates are expected as month-day-year. An unknown month name gives month 00 and leaves the rest
  // readable, while a field that fits no layout gives the fixed texts 09-06-89 and 19:76.
  struct Case {
    std::string field;
    std::string date;
    std::string time;
  } cases[] = {
      {"25 Dec 94  13:45:10", "12-25-94", "13:45"},
      {"25 Dec 94 13:45:10", "12-25-94", "13:45"},
      {" 5 jan 03  09:05:00", "01-05-03", "09:05"},
      {"25 Xyz 94  13:45:10", "00-25-94", "13:45"},
      {"Mon 25 Dec 94 13:45", "12-25-94", "13:45"},
      {"Tue  5 Mar 96  3:07", "03-05-96", "03:07"},
      {"25-12-1994 13:45", "12-25-94", "13:45"},
      {"", "00-00-00", "00000"},  // an all-zero field matches the first layout
      {"garbage!!!", "09-06-89", "19:76"},
      {"1994-12-25 13:45", "09-06-89", "19:76"},
      {std::string(20, 'x'), "09-06-89", "19:76"},
  };
  for (const auto& c : cases) {
    load(messageImage(c.field, std::string(1, '\0')));
    EXPECT_EQ(base->getDateText(), c.date) << "[" << c.field << "]";
    EXPECT_EQ(base->getTimeText(), c.time) << "[" << c.field << "]";
  }
}

TEST_F(FidoMsgReadTest, ReadLineWrapsAtWords) {
  // With a maximum of 10, a line ends after the last blank that fits and keeps that blank; a word
  // without one is cut at 10. Line feeds and the character 8D vanish. In "exactly10!" the line is
  // full before its "\r" is read, so that "\r" yields an empty line of its own.
  struct Case {
    std::string text;
    std::uint16_t maximum;
    std::vector<std::string> lines;
  } cases[] = {
      {"aaaa bbbb cccc", 10, {"aaaa bbbb ", "cccc"}},
      {"aaaa bbbb  cccc", 10, {"aaaa bbbb ", "cccc"}},  // one blank after a wrap dropped
      {"aaaaaaaaaaaa", 10, {"aaaaaaaaaa", "aa"}},
      {"ab\n\x8D"
       "c\r\ndef\r",
       10,
       {"abc", "def"}},
      {"one\r\rtwo", 10, {"one", "", "two"}},
      {"exactly10!\rx", 10, {"exactly10!", "", "x"}},
  };
  for (const auto& c : cases) {
    load(messageImage("", c.text + '\0'));
    EXPECT_EQ(lines(c.maximum), c.lines) << c.text;
  }
  load(messageImage("", std::string("aaaa bbbb cccc") + '\0'));
  EXPECT_EQ(base->readLine(10), "aaaa bbbb ");
  // The flag tells a line cut at the maximum from one that a carriage return ended.
  EXPECT_TRUE(base->lastLineWrapped());
  EXPECT_EQ(base->readLine(10), "cccc");
}

TEST_F(FidoMsgReadTest, ReadTextLinePassesOverWholeKludgeLines) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"\x01PID: x\rone\r\x01MSGID: y\rtwo\r", {"one", "two"}},
      // A kludge line longer than the maximum is passed over with its wrapped rest.
      {"\x01PID: a very long program name\rtext\r", {"text"}},
      {"\x01PIDxxxxxxxxxxxxxxxxxxxxxxxxxx\rtext\r", {"text"}},
      {"text\r\x01Via a long trailing kludge line\r", {"text"}},
  };
  for (const auto& c : cases) {
    load(messageImage("", c.text + '\0'));
    std::vector<std::string> got;
    while (!base->atEndOfText()) {
      // A maximum of 10 is shorter than several of these kludge lines, so their rest arrives in
      // pieces without the leading character 1 and must be passed over too. After a trailing
      // kludge line the result is empty and the end is reached.
      std::string l = base->readTextLine(10);
      if (!l.empty() || !base->atEndOfText()) got.push_back(l);
    }
    EXPECT_EQ(got, c.lines) << c.text;
  }
}

TEST_F(FidoMsgReadTest, KludgeLines) {
  // The 300 characters in front make the search for kludge lines go past a line far longer than
  // they are.
  load(messageImage("", std::string(300, 'x') +
                            "\r\x01INTL 3:1/1 4:5/6\r\x01"
                            "FMPT 7\r\x01TOPT x\r" +
                            '\0'));
  FidoAddress o, d;
  base->getOrigin(o);
  base->getDestination(d);
  // An INTL line names the destination first and the origin second.
  EXPECT_EQ(d.zone, 3);
  EXPECT_EQ(o.zone, 4);
  EXPECT_EQ(o.point, 7);
  EXPECT_EQ(d.point, 0);  // "x" is no number

  // Only kludge lines (beginning with character 1) carry addresses: message
  // text that happens to begin like one, or the wrapped rest of a long line,
  // leaves them alone.
  load(messageImage("", std::string("\x01INTL 3:1/1 4:5/6\r\x01TOPT 2\r") +
                            "INTL 7:1/1 8:1/1\rIntl rates apply\rFMPT 9\rtopt 8\r" +
                            std::string(125, 'y') + " INTL 5:1/1 6:1/1\r" + std::string(125, 'z') +
                            " \x01INTL 5:1/1 6:1/1\r" + '\0'));
  base->getOrigin(o);
  base->getDestination(d);
  // INTL supplies just the zone: net 281 and node 527 still come from the header, not from the 1/1
  // in the line. The point is from TOPT.
  EXPECT_EQ(d, (FidoAddress{3, 281, 527, 2}));
  EXPECT_EQ(o, (FidoAddress{4, 280, 1, 0}));

  // parseKludgeLine takes the line with or without its leading characters and in either case of
  // letters; the check for character 1 belongs to reading the header. Zones that are missing or no
  // number stay 0. Points keep 16 bits, so 65537 becomes 1.
  struct Case {
    std::string line;
    FidoAddress origin;
    FidoAddress destination;
  } cases[] = {
      {"\x0A\x01intl 1:2/3 4:5/6", {4, 0, 0, 0}, {1, 0, 0, 0}},
      {"INTL", {0, 0, 0, 0}, {0, 0, 0, 0}},
      {"INTL x:1/1 :2/2", {0, 0, 0, 0}, {0, 0, 0, 0}},
      {"TOPT 12", {0, 0, 0, 0}, {0, 0, 0, 12}},
      {"FMPT 65537", {0, 0, 0, 1}, {0, 0, 0, 0}},
      {"PID: x", {0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    base->startNewMessage();  // zones and points back to 0
    base->setOrigin({0, 0, 0, 0});
    base->setDestination({0, 0, 0, 0});
    base->parseKludgeLine(c.line);
    base->getOrigin(o);
    base->getDestination(d);
    EXPECT_EQ(o, c.origin) << c.line;
    EXPECT_EQ(d, c.destination) << c.line;
  }
}

TEST_F(FidoMsgReadTest, ShortAndMalformedFiles) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"empty", "", {}},
      {"shorter than the header", std::string(100, 'A'), {}},
      {"header only", messageImage("", ""), {}},
      {"no closing NUL", messageImage("", "abc\rdef"), {"abc", "def"}},
      {"text after the NUL", messageImage("", std::string("abc\0def", 7)), {"abc"}},
  };
  // A file that exists has status ok however short it is, even with no bytes at all; its text is
  // then simply empty.
  for (const auto& c : cases) {
    load(c.bytes);
    EXPECT_EQ(status(), msgstatus::ok) << c.what;
    EXPECT_EQ(lines(80), c.lines) << c.what;
  }
  load(std::string(100, 'A'));
  // The name fields are 36 bytes and give at most 35 characters when no NUL ends them. The subject
  // begins at 72, so a file of 100 bytes leaves it 28.
  EXPECT_EQ(base->getFromName(), std::string(35, 'A'));
  EXPECT_EQ(base->getSubject(), std::string(28, 'A'));  // up to the end of the file
  EXPECT_EQ(base->getToName(), std::string(35, 'A'));
  EXPECT_EQ(base->readHeaderWord(180), 0);
  EXPECT_EQ(base->readHeaderByte(99), 'A');
  // Beyond the end the date field reads as zeros, which is the first layout.
  EXPECT_EQ(base->getDateText(), "00-00-00");
}

TEST_F(FidoMsgReadTest, AMessageFileBeyondTwoGigabytes) {
  // A sparse file: the text ends at once (zeros), but bytes lie at the top of
  // the 32-bit text positions. Reading there stops at the largest position
  // instead of wrapping round.
  const std::string name = t.file("2.MSG");
  writeFile(name, messageImage("", ""));
  const std::uintmax_t top = 0x7FFFFFFFu;
  {
    // Opening for both input and output keeps the header already written. The block closes the
    // stream, so its bytes are in the file before the base reads it.
    std::fstream f(name, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(top - 2));
    f.write("xxxxxxxx", 8);
  }
  ASSERT_GT(std::filesystem::file_size(name), top);
  base->setBookmark(2);
  base->readHeader();
  ASSERT_EQ(status(), msgstatus::ok);
  // Two positions remain below the maximum and give 'x'. At 0x7FFFFFFF itself the file also holds
  // an 'x', but readChar returns NUL and the position stays there.
  base->setTextPosition(0x7FFFFFFF - 2);
  EXPECT_EQ(base->readChar(), 'x');
  EXPECT_EQ(base->readChar(), 'x');
  EXPECT_EQ(base->readChar(), '\0');
  EXPECT_TRUE(base->atEndOfText());
  EXPECT_EQ(base->getTextPosition(), 0x7FFFFFFF);
}

TEST_F(FidoMsgReadTest, MissingMessage) {
  base->setBookmark(9);
  base->readHeader();
  EXPECT_EQ(status(), msgstatus::missing);
  EXPECT_TRUE(base->isDeleted());
  // With no file behind the bookmark, fields are empty and the text is at its end, so a reading
  // loop stops at once.
  EXPECT_EQ(base->getToName(), "");
  EXPECT_EQ(base->readChar(), '\0');
  EXPECT_TRUE(base->atEndOfText());
}

TEST_F(FidoMsgReadTest, SkipLineStart) {
  load(messageImage("", std::string("\n\x01PID\r") + '\0'));
  // The line feed and character 1 are skipped, 190 to 192; the 'P' there stops it.
  base->skipLineStart();
  EXPECT_EQ(base->getTextPosition(), 192);
  base->skipLineStart();  // nothing more to skip
  EXPECT_EQ(base->getTextPosition(), 192);
}

TEST_F(FidoMsgReadTest, FindForMe) {
  load(messageImage("", std::string(1, '\0'), "Sysop"), 3);
  load(messageImage("", std::string(1, '\0'), "Someone"), 4);
  load(messageImage("", std::string(1, '\0'), "sysop"), 6);
  load(messageImage("", std::string(1, '\0'), ""), 7);
  // Message 6 has been received already.
  base->setBookmark(6);
  base->readHeader();
  // The search reads other messages before it comes to 6, so the mark has to be found again in the
  // stored message.
  base->setReceived(true);
  // Names match without regard to case. The empty second name must not match message 7, whose own
  // name is empty.
  base->findFirstForMe("SYSOP", "");
  EXPECT_EQ(base->getMessageNumber(), 3u);
  EXPECT_TRUE(base->foundForMe());
  base->findNextForMe();
  EXPECT_EQ(base->getMessageNumber(), 0u);  // 6 is received, 7 has no name
  // Either name is enough, and the search starts again from the lowest message.
  base->findFirstForMe("nobody", "someone");
  EXPECT_EQ(base->getMessageNumber(), 4u);
}

}  // namespace
}  // namespace msgbase
