// The buffered file at its edges: a message built in memory and written at close
// with one block write, positioning past the end inside the buffer, data larger
// than the buffer, a file shortened by another program, and a failing flush.
#include "msgbase/buffered_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "msg_test_support.h"

namespace msgbase {
namespace {

using msgtest::readFile;
using msgtest::TempDir;
using msgtest::writeFile;

// The text runs from 'A' to 'W' and repeats every 23 bytes. 4000 % 23 is 21, so a block put one
// buffer length off does not match. X, Y and Z do not occur, so "XYZ" written over it stands out.
std::string pattern(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('A' + i % 23);
  return s;
}

// Members are built in this order and destroyed in reverse. `f` works through `io`, so `io` must
// come before it. Tests read the counter in `io` to see when the disk is written.
class BufferedFileTest : public ::testing::Test {
 protected:
  TempDir t;
  SharedFileAccess io;
  BufferedFile f{4000, io};
};

TEST_F(BufferedFileTest, OpenCreatesAMissingFile) {
  ASSERT_TRUE(f.open(t.file("new"), kOpenReadWriteDenyNone));
  EXPECT_TRUE(std::filesystem::exists(t.file("new")));
  EXPECT_EQ(f.rawSize(), 0u);
  EXPECT_TRUE(f.close());
  EXPECT_FALSE(f.open(t.file("nodir/new"), kOpenReadWriteDenyNone));
  EXPECT_FALSE(f.isOpen());
}

TEST_F(BufferedFileTest, AMessageIsWrittenWithOneBlockWriteAtClose) {
  ASSERT_TRUE(f.open(t.file("m"), kOpenReadWriteDenyNone));
  const std::string header(190, '\0');
  ASSERT_TRUE(f.seek(0));
  ASSERT_TRUE(f.write(header.data(), 190));
  std::string expected = header;
  // Each seek goes to where the last write ended, and 3000 bytes stay below the buffer's 4000, so
  // nothing here forces a write to disk.
  for (std::size_t i = 190; i < 3000; ++i) {
    const char c = static_cast<char>('a' + i % 26);
    ASSERT_TRUE(f.seek(static_cast<std::uint32_t>(i)));
    ASSERT_TRUE(f.write(&c, 1));
    expected += c;
  }
  EXPECT_EQ(io.blockWrites, 0u);
  EXPECT_EQ(std::filesystem::file_size(t.file("m")), 0u);
  ASSERT_TRUE(f.close());
  EXPECT_EQ(io.blockWrites, 1u);
  EXPECT_EQ(readFile(t.file("m")), expected);
}

TEST_F(BufferedFileTest, SeekPastTheEndInsideTheBufferNeedsNoDisk) {
  ASSERT_TRUE(f.open(t.file("m"), kOpenReadWriteDenyNone));
  ASSERT_TRUE(f.write("abc", 3));
  // Position 10 is past the 3 bytes written but inside the 4000-byte buffer. With the 'z' the file
  // becomes 11 bytes long: 3 written, 7 of gap, 1 written.
  ASSERT_TRUE(f.seek(10));
  EXPECT_EQ(f.getPosition(), 10u);
  ASSERT_TRUE(f.write("z", 1));
  EXPECT_EQ(io.blockWrites, 0u);
  ASSERT_TRUE(f.close());
  EXPECT_EQ(io.blockWrites, 1u);
  // The gap the seek left reads as zeros.
  EXPECT_EQ(readFile(t.file("m")), std::string("abc\0\0\0\0\0\0\0z", 11));
}

TEST_F(BufferedFileTest, SeekOutsideTheBufferWritesItBack) {
  ASSERT_TRUE(f.open(t.file("m"), kOpenReadWriteDenyNone));
  ASSERT_TRUE(f.write("abc", 3));
  // 5000 lies outside the 4000 bytes the buffer covers from offset 0, so the modified bytes must
  // reach the disk before it moves. The seek alone does not lengthen the file.
  ASSERT_TRUE(f.seek(5000));
  EXPECT_EQ(io.blockWrites, 1u);
  EXPECT_EQ(readFile(t.file("m")), "abc");
  EXPECT_FALSE(f.isDirty());
  ASSERT_TRUE(f.close());
}

TEST_F(BufferedFileTest, DataLargerThanTheBufferRoundTrips) {
  const std::string data = pattern(10000);
  ASSERT_TRUE(f.open(t.file("big"), kOpenReadWriteDenyNone));
  ASSERT_TRUE(f.write(data.data(), static_cast<std::uint16_t>(data.size())));
  EXPECT_EQ(f.getPosition(), 10000u);
  ASSERT_TRUE(f.close());
  EXPECT_EQ(readFile(t.file("big")), data);

  // Read back in pieces that cross the buffer's edges, then past the end.
  ASSERT_TRUE(f.open(t.file("big"), kOpenReadDenyNone));
  std::string back;
  // 10000 is 30 * 333 + 10, so the 31st read returns 10 bytes and ends the loop. The 13th covers
  // offsets 3996 to 4328 and so crosses 4000.
  char piece[333];
  std::uint16_t got = 0;
  do {
    ASSERT_TRUE(f.read(piece, sizeof piece, got));
    back.append(piece, got);
  } while (got == sizeof piece);
  EXPECT_EQ(back, data);
  ASSERT_TRUE(f.seek(9998));
  ASSERT_TRUE(f.read(piece, 10, got));
  EXPECT_EQ(got, 2);
  // A read past the end is no failure: it returns true and reports 0 bytes.
  ASSERT_TRUE(f.seek(20000));
  ASSERT_TRUE(f.read(piece, 10, got));
  EXPECT_EQ(got, 0);
  ASSERT_TRUE(f.close());
}

TEST_F(BufferedFileTest, OverwritingInsideAnExistingFileKeepsItsOtherBytes) {
  std::string data = pattern(9000);
  writeFile(t.file("old"), data);
  ASSERT_TRUE(f.open(t.file("old"), kOpenReadWriteDenyNone));
  // The offsets go back as well as forward. 3998 covers offset 4000, and 8999 begins on the last
  // byte, so the file grows to 9002 bytes.
  for (std::uint32_t at : {4500u, 3998u, 10u, 8999u}) {
    ASSERT_TRUE(f.seek(at));
    ASSERT_TRUE(f.write("XYZ", 3));
    data.replace(at, 3, "XYZ");
  }
  ASSERT_TRUE(f.close());
  EXPECT_EQ(readFile(t.file("old")), data);
}

TEST_F(BufferedFileTest, AFileShortenedByAnotherProgramEndsReadsAndWrites) {
  writeFile(t.file("s"), pattern(9000));
  ASSERT_TRUE(f.open(t.file("s"), kOpenReadWriteDenyNone));
  // The file had 9000 bytes when it was opened. Offset 5000 is now past its real end, so a read
  // there gets nothing and a write lengthens it to 5003 bytes.
  ASSERT_EQ(::truncate(t.file("s").c_str(), 100), 0);
  char buf[10];
  std::uint16_t got = 7;
  ASSERT_TRUE(f.seek(5000));
  EXPECT_TRUE(f.read(buf, 10, got));
  EXPECT_EQ(got, 0);
  ASSERT_TRUE(f.seek(5000));
  ASSERT_TRUE(f.write("end", 3));
  ASSERT_TRUE(f.close());
  const std::string after = readFile(t.file("s"));
  ASSERT_EQ(after.size(), 5003u);
  EXPECT_EQ(after.substr(5000), "end");
}

TEST_F(BufferedFileTest, AFailingFlushIsReported) {
  // On Linux /dev/full can be opened and read, but a write to it fails for lack of space, so the
  // error comes without filling a disk.
  if (::access("/dev/full", R_OK | W_OK) != 0) GTEST_SKIP() << "/dev/full is not available";
  ASSERT_TRUE(f.open("/dev/full", kOpenReadWriteDenyNone));
  ASSERT_TRUE(f.write("abc", 3));
  EXPECT_FALSE(f.flushBuffer());
  EXPECT_TRUE(f.isDirty());
  // close cannot write the buffer back: it fails and the file stays open.
  EXPECT_FALSE(f.close());
  EXPECT_TRUE(f.isOpen());
  // Moving the buffer away from unwritten bytes fails, and so does the write
  // that needed the move.
  EXPECT_FALSE(f.seek(6000));
  const std::string big = pattern(5000);
  EXPECT_FALSE(f.write(big.data(), static_cast<std::uint16_t>(big.size())));
}

// Random seeks, reads and writes through small buffers, checked at every step
// against a plain byte string: the buffer's edges, refills over modified bytes,
// appends, holes left by a seek past the end and then written over.
TEST(BufferedFile, RandomReadsWritesAndSeeksMatchAPlainFile) {
  // mt19937 gives the same numbers for the same seed, so the seed and op in a failure message are
  // enough to repeat it.
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    std::mt19937 rng(seed);
    auto below = [&rng](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    TempDir t;
    SharedFileAccess io;
    // Sizes run from 1 to 40 while a transfer takes up to 59 bytes, so some are larger than the
    // buffer.
    BufferedFile f(static_cast<std::uint16_t>(1 + below(40)), io);
    std::string model = below(2) == 0 ? "" : pattern(below(100));
    msgtest::writeFile(t.file("f"), model);
    ASSERT_TRUE(f.open(t.file("f"), kOpenReadWriteDenyNone));
    std::size_t pos = 0;
    bool mustWrite = false;  // what a seek past the end leaves unwritten is not fixed
    for (int op = 0; op < 200; ++op) {
      // A write of length 0 leaves mustWrite set, so the next op is a write again and no read
      // starts beyond the end.
      const std::size_t kind = mustWrite ? 1 : below(3);
      const auto n = static_cast<std::uint16_t>(below(60));
      if (kind == 0) {
        pos = below(model.size() + 20);
        mustWrite = pos > model.size();
        ASSERT_TRUE(f.seek(static_cast<std::uint32_t>(pos))) << seed << " op " << op;
      } else if (kind == 1) {
        std::string data = pattern(n + 5).substr(below(5), n);
        if (n == 0) continue;
        ASSERT_TRUE(f.write(data.data(), n)) << seed << " op " << op;
        // With 10 bytes in the model, pos 15 and n 3, it grows to 18 bytes: 10 to 14 become zeros
        // and 15 to 17 take the data.
        if (model.size() < pos + n) model.resize(pos + n, '\0');
        model.replace(pos, n, data);
        pos += n;
        mustWrite = false;
      } else {
        std::string data(n, '?');
        std::uint16_t got = 0;
        ASSERT_TRUE(f.read(data.data(), n, got)) << seed << " op " << op;
        const std::string expected = pos < model.size() ? model.substr(pos, n) : "";
        ASSERT_EQ(data.substr(0, got), expected) << seed << " op " << op;
        pos += got;
      }
      ASSERT_EQ(f.getPosition(), pos) << seed << " op " << op;
    }
    ASSERT_TRUE(f.close());
    ASSERT_EQ(readFile(t.file("f")), model) << seed;
  }
}

TEST(BufferedFile, ClosedFileRefusesEverything) {
  SharedFileAccess io;
  BufferedFile f(4000, io);
  // Starting at 1 shows that the refused read itself sets the count to 0.
  std::uint16_t got = 1;
  char c = 0;
  EXPECT_FALSE(f.write("x", 1));
  EXPECT_FALSE(f.read(&c, 1, got));
  EXPECT_EQ(got, 0);
  EXPECT_FALSE(f.seek(3));
  EXPECT_FALSE(f.flushBuffer());
  EXPECT_EQ(f.rawSize(), 0u);
}

TEST(BufferedFile, ATinyBufferStillWritesEverything) {
  TempDir t;
  const std::string data = pattern(50);
  for (const int size : {0, 1, 2, 7}) {
    SharedFileAccess io;
    BufferedFile f(static_cast<std::uint16_t>(size), io);
    const std::string name = t.file("tiny" + std::to_string(size));
    ASSERT_TRUE(f.open(name, kOpenReadWriteDenyNone));
    // 30 bytes are more than any of these buffers holds; the other 20 then arrive one at a time.
    ASSERT_TRUE(f.write(data.data(), 30));
    for (std::size_t i = 30; i < data.size(); ++i) ASSERT_TRUE(f.write(&data[i], 1));
    ASSERT_TRUE(f.close());
    EXPECT_EQ(readFile(name), data) << size;
  }
}

}  // namespace
}  // namespace msgbase
