// Message numbers of a *.MSG directory, moving among them, deleting, the
// directory itself, and the LastRead file.
#include <gtest/gtest.h>

#include <filesystem>

#include "msg_test_support.h"
#include "msgbase/fido_msg_base.h"
#include "msgbase/msg_base.h"

namespace msgbase {
namespace {

using msgtest::readFile;
using msgtest::TempDir;
using msgtest::writeFile;

class NumberingTest : public ::testing::Test {
 protected:
  TempDir t;
  std::unique_ptr<MsgBase> base;
  void SetUp() override { ASSERT_TRUE(openMsgBase(base, "F" + t.dir())); }
  std::uint16_t saveOne() {
    base->startNewMessage();
    base->writeLine("x");
    return base->save();
  }
};

TEST_F(NumberingTest, EmptyDirectory) {
  EXPECT_EQ(base->highestMessageNumber(), 1u);
  EXPECT_EQ(base->countMessages(), 0u);
  base->findFrom(1);
  EXPECT_EQ(base->getMessageNumber(), 0u);
  ASSERT_EQ(saveOne(), 0);
  EXPECT_EQ(msgtest::listDir(t.dir()), std::vector<std::string>{"2.msg"});
}

TEST_F(NumberingTest, OnlyNumberedVisibleFilesCount) {
  for (const char* name : {"1.MSG", "5.MSG", "README.MSG", ".9.MSG", "12.TXT", "x5.msg"}) {
    writeFile(t.file(name), "");
  }
  std::filesystem::create_directory(t.file("7.msg"));  // a directory is no message
  EXPECT_EQ(base->highestMessageNumber(), 5u);
  EXPECT_EQ(base->countMessages(), 2u);
  base->findFrom(2);
  EXPECT_EQ(base->getMessageNumber(), 5u);
  base->findNext();
  EXPECT_EQ(base->getMessageNumber(), 0u);
  base->setBookmark(5);
  base->findPrevious();
  EXPECT_EQ(base->getMessageNumber(), 1u);
  base->findPrevious();
  EXPECT_EQ(base->getMessageNumber(), 0u);
  base->findFrom(0);
  EXPECT_EQ(base->getMessageNumber(), 1u);
  ASSERT_EQ(saveOne(), 0);
  EXPECT_EQ(base->getMessageNumber(), 6u);
  EXPECT_TRUE(std::filesystem::exists(t.file("6.msg")));
}

TEST_F(NumberingTest, ConsecutiveSavesGetConsecutiveNumbers) {
  writeFile(t.file("3.MSG"), "");
  for (std::uint32_t n = 4; n <= 6; ++n) {
    ASSERT_EQ(saveOne(), 0);
    EXPECT_EQ(base->getMessageNumber(), n);
  }
  EXPECT_EQ(base->countMessages(), 4u);
}

TEST_F(NumberingTest, NumbersBeyondSixteenBits) {
  // The highest number is read as a 16-bit value; moving about uses 32 bits.
  writeFile(t.file("70000.msg"), "");  // 70000 is 4464 in 16 bits
  writeFile(t.file("9.msg"), "");
  writeFile(t.file("99999999999.msg"), "");  // does not fit at all: no message
  EXPECT_EQ(base->highestMessageNumber(), 4464u);
  EXPECT_EQ(base->countMessages(), 2u);
  base->findFrom(10);
  EXPECT_EQ(base->getMessageNumber(), 70000u);
  // No message number lies at or above 2^31: nothing is found from there on,
  // and the search does not wrap round to the lowest number.
  for (std::uint32_t from : {0x80000000u, 0xFFFFFFFFu}) {
    base->findFrom(from);
    EXPECT_EQ(base->getMessageNumber(), 0u) << from;
  }
}

TEST_F(NumberingTest, NoNumberAfter65535) {
  writeFile(t.file("65535.msg"), "");
  EXPECT_EQ(saveOne(), 5);
  EXPECT_EQ(base->getMessageNumber(), 0u);
  EXPECT_FALSE(std::filesystem::exists(t.file("0.msg")));
  EXPECT_EQ(msgtest::listDir(t.dir()).size(), 2u);  // 65535.msg and the kept temporary file
}

TEST_F(NumberingTest, DeleteAndIsDeleted) {
  writeFile(t.file("4.MSG"), std::string(200, '\0'));
  base->setBookmark(4);
  base->readHeader();
  EXPECT_FALSE(base->isDeleted());
  base->deleteMessage();
  EXPECT_TRUE(base->isDeleted());
  EXPECT_FALSE(std::filesystem::exists(t.file("4.MSG")));
  base->deleteMessage();  // nothing left to delete: no report, no harm
  EXPECT_TRUE(base->isDeleted());
}

TEST_F(NumberingTest, BaseExistsAndCreateBase) {
  EXPECT_TRUE(base->baseExists());
  std::unique_ptr<MsgBase> deep;
  ASSERT_TRUE(openMsgBase(deep, "F" + t.file("FD") + "\\NETMAIL"));
  EXPECT_FALSE(deep->baseExists());
  EXPECT_EQ(deep->createBase(0, 0), 0);
  EXPECT_TRUE(deep->baseExists());
  EXPECT_TRUE(std::filesystem::is_directory(t.file("FD/NETMAIL")));
  writeFile(t.file("file"), "");
  std::unique_ptr<MsgBase> blocked;
  ASSERT_TRUE(openMsgBase(blocked, "F" + t.file("file") + "/sub"));
  EXPECT_EQ(blocked->createBase(0, 0), 1);
  EXPECT_FALSE(blocked->baseExists());
}

TEST_F(NumberingTest, LastReadGrowsWithZeros) {
  EXPECT_EQ(base->getLastRead(3), 0u);
  base->setLastRead(3, 10);
  EXPECT_EQ(readFile(t.file("LastRead")), std::string("\0\0\0\0\0\0\x0A\0", 8));
  EXPECT_EQ(base->getLastRead(3), 10u);
  EXPECT_EQ(base->getLastRead(0), 0u);
  EXPECT_EQ(base->getLastRead(4), 0u);
  base->setLastRead(1, 0x12345);  // the low 16 bits are kept
  EXPECT_EQ(base->getLastRead(1), 0x2345u);
  EXPECT_EQ(readFile(t.file("LastRead")).size(), 8u);
  base->setLastRead(0xFFFFFFFFu, 1);  // beyond any file size: nothing written
  EXPECT_EQ(readFile(t.file("LastRead")).size(), 8u);
}

TEST_F(NumberingTest, LastReadOfOddLength) {
  writeFile(t.file("LASTREAD"), std::string("\x01\x00\x02\x00\x03\x00\x04", 7));
  EXPECT_EQ(base->getLastRead(2), 3u);
  EXPECT_EQ(base->getLastRead(3), 0u);  // only half of it is there
  base->setLastRead(3, 0x0505);
  EXPECT_EQ(readFile(t.file("LASTREAD")), std::string("\x01\x00\x02\x00\x03\x00\x05\x05", 8));
}

TEST(Numbering, MissingDirectory) {
  TempDir t;
  std::unique_ptr<MsgBase> base;
  ASSERT_TRUE(openMsgBase(base, "F" + t.file("missing")));
  EXPECT_FALSE(base->baseExists());
  EXPECT_EQ(base->highestMessageNumber(), 1u);
  EXPECT_EQ(base->countMessages(), 0u);
  base->findFrom(1);
  EXPECT_FALSE(base->isFound());
  EXPECT_EQ(base->getLastRead(0), 0u);
  base->setLastRead(0, 5);
  EXPECT_EQ(base->getLastRead(0), 0u);
  base->startNewMessage();
  EXPECT_NE(base->save(), 0);
}

}  // namespace
}  // namespace msgbase
