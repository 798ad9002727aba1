// One open file: create, open, read, write, seek, size and close, and the
// codes a failing open or a short read gives.
#include "dos/dos_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>

#include "temp_dir.h"
#include "tests/support/unprivileged.h"

namespace dos {
namespace {

using DosFileTest = testing::TempDirTest;

// The second write lands on WORLD in place, so the position comes back to 6 + 5 = 11 while the
// size stays at 11.
TEST_F(DosFileTest, WritesSeeksAndReadsBack) {
  DosFile f;
  ASSERT_EQ(f.create(path("data.bin")), DosError::ok);
  EXPECT_TRUE(f.isOpen());
  ASSERT_EQ(f.write("HELLO WORLD", 11), DosError::ok);
  EXPECT_EQ(f.position(), 11);
  ASSERT_EQ(f.seek(6), DosError::ok);
  ASSERT_EQ(f.write("THERE", 5), DosError::ok);
  // Starting at -1 makes the check fail if size() reports ok without filling in its argument.
  std::int64_t size = -1;
  ASSERT_EQ(f.size(size), DosError::ok);
  EXPECT_EQ(size, 11);

  ASSERT_EQ(f.seek(0), DosError::ok);
  // The buffer is larger than the 11 bytes in the file, so the read has to come up short and
  // report the true count in got.
  std::array<char, 32> buf{};
  std::size_t got = 0;
  ASSERT_EQ(f.read(buf.data(), buf.size(), got), DosError::ok);  // fewer at the end: no error
  EXPECT_EQ(std::string(buf.data(), got), "HELLO THERE");
  EXPECT_EQ(f.position(), 11);
  ASSERT_EQ(f.close(), DosError::ok);
  EXPECT_FALSE(f.isOpen());
  // Read back by name once the file is closed, so the check sees what reached the disk and not the
  // state of the handle.
  EXPECT_EQ(readFile("data.bin"), "HELLO THERE");
}

TEST_F(DosFileTest, ReadExactPastTheEndIs100) {
  writeFile("four", "ABCD");
  DosFile f;
  ASSERT_EQ(f.open(path("four"), Access::readOnly), DosError::ok);
  std::array<char, 4> buf{};
  ASSERT_EQ(f.readExact(buf.data(), 2), DosError::ok);
  EXPECT_EQ(std::string(buf.data(), 2), "AB");
  // Two of the four bytes are left here, so a request for three fails as a whole although part of
  // it could be met.
  EXPECT_EQ(f.readExact(buf.data(), 3), DosError::readPastEnd);
  // An absolute seek, so the steps below do not depend on where the failed readExact left the
  // position.
  ASSERT_EQ(f.seek(100), DosError::ok);  // past the end is allowed
  // The odd starting value shows that read() itself sets the count to 0. At the end read()
  // succeeds with nothing, while readExact() at the same position is an error.
  std::size_t got = 7;
  ASSERT_EQ(f.read(buf.data(), 4, got), DosError::ok);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(f.readExact(buf.data(), 1), DosError::readPastEnd);
}

TEST_F(DosFileTest, WritingPastTheEndGrowsTheFileWithZeros) {
  DosFile f;
  ASSERT_EQ(f.create(path("gap")), DosError::ok);
  ASSERT_EQ(f.seek(4), DosError::ok);
  ASSERT_EQ(f.write("Z", 1), DosError::ok);
  ASSERT_EQ(f.close(), DosError::ok);
  // The explicit length of 5 is needed: the literal starts with a NUL, and without the length the
  // expected string would be empty.
  EXPECT_EQ(readFile("gap"), std::string("\0\0\0\0Z", 5));
}

TEST_F(DosFileTest, TruncateEndsTheFileAtThePosition) {
  // The hex escape ends at J, which is no hex digit, so the file holds KEEP, the byte 0x1A and
  // JUNK: nine bytes, of which the cut leaves four.
  writeFile("t", "KEEP\x1aJUNK");
  DosFile f;
  ASSERT_EQ(f.open(path("t"), Access::readWrite), DosError::ok);
  ASSERT_EQ(f.seek(4), DosError::ok);
  ASSERT_EQ(f.truncate(), DosError::ok);
  EXPECT_EQ(f.position(), 4);
  std::int64_t size = -1;
  ASSERT_EQ(f.size(size), DosError::ok);
  EXPECT_EQ(size, 4);
  ASSERT_EQ(f.close(), DosError::ok);
  EXPECT_EQ(readFile("t"), "KEEP");
  // A closed object gives invalidHandle, yet it can be opened again, as the next step does.
  EXPECT_EQ(f.truncate(), DosError::invalidHandle);
  // Opened for reading only, the file cannot be cut.
  ASSERT_EQ(f.open(path("t"), Access::readOnly), DosError::ok);
  // Only the failure is fixed here, not which code it gives. The content check after it shows that
  // the refused cut left the file alone.
  EXPECT_NE(f.truncate(), DosError::ok);
  EXPECT_EQ(readFile("t"), "KEEP");
}

TEST_F(DosFileTest, OffsetsBeyondFourGigabytesWork) {
  DosFile f;
  ASSERT_EQ(f.create(path("sparse")), DosError::ok);
  // This is 4294967306. An offset cut to 32 bits would become 10, and the size below would come
  // out as 11. The shift has to be done on a 64-bit value, since shifting a 32-bit int by 32 is
  // undefined.
  const std::int64_t far = (std::int64_t{1} << 32) + 10;
  ASSERT_EQ(f.seek(far), DosError::ok);
  const DosError w = f.write("X", 1);
  // Only writeFailed counts as a refusal by the file system; any other error still fails at the
  // assertion below.
  if (w == DosError::writeFailed) GTEST_SKIP() << "file system refuses large sparse files";
  ASSERT_EQ(w, DosError::ok);
  std::int64_t size = 0;
  ASSERT_EQ(f.size(size), DosError::ok);
  EXPECT_EQ(size, far + 1);
  ASSERT_EQ(f.seek(far), DosError::ok);
  char c = 0;
  ASSERT_EQ(f.readExact(&c, 1), DosError::ok);
  EXPECT_EQ(c, 'X');
}

TEST_F(DosFileTest, OpenFindsTheNameWithoutRegardToCase) {
  writeFile("Net/VivoVera.Cfg", "cfg");
  DosFile f;
  ASSERT_EQ(f.open(path("NET\\VIVOVERA.CFG"), Access::readOnly), DosError::ok);
  // name() gives the spelling found on the disk, not the one passed to open().
  EXPECT_EQ(f.name(), path("Net/VivoVera.Cfg"));
  std::array<char, 3> buf{};
  ASSERT_EQ(f.readExact(buf.data(), 3), DosError::ok);
  EXPECT_EQ(std::string(buf.data(), 3), "cfg");
}

TEST_F(DosFileTest, CreateReplacesAnEntrySpelledOtherwiseAndNamesNewFilesAsBuilt) {
  makeDir("Out");
  writeFile("Out/x.req", "old");
  DosFile f;
  // Both the directory and the file are matched without regard to case, so this empties Out/x.req
  // and makes no second file beside it.
  ASSERT_EQ(f.create(path("OUT/X.REQ")), DosError::ok);
  ASSERT_EQ(f.write("new", 3), DosError::ok);
  ASSERT_EQ(f.close(), DosError::ok);
  EXPECT_EQ(readFile("Out/x.req"), "new");
  EXPECT_FALSE(std::filesystem::exists(path("Out/X.REQ")));

  // No entry matches X.FLO in any case, so the directory becomes Out while the new file keeps the
  // capitals it was given.
  ASSERT_EQ(f.create(path("OUT/X.FLO")), DosError::ok);
  ASSERT_EQ(f.close(), DosError::ok);
  EXPECT_TRUE(std::filesystem::exists(path("Out/X.FLO")));
  // The refusal also goes by the name in any case: out/x.flo meets the Out/X.FLO made just above.
  EXPECT_EQ(f.createNew(path("out/x.flo")), DosError::accessDenied);
}

TEST_F(DosFileTest, CreateTruncatesAndCreateNewRefusesAnExistingFile) {
  writeFile("t", "long old content");
  DosFile f;
  ASSERT_EQ(f.create(path("t")), DosError::ok);
  std::int64_t size = -1;
  ASSERT_EQ(f.size(size), DosError::ok);
  EXPECT_EQ(size, 0);
  ASSERT_EQ(f.close(), DosError::ok);

  DosFile g;
  EXPECT_EQ(g.createNew(path("t")), DosError::accessDenied);
  EXPECT_FALSE(g.isOpen());
  // A refused createNew leaves the object closed but usable for the next attempt.
  EXPECT_EQ(g.createNew(path("fresh")), DosError::ok);
}

TEST_F(DosFileTest, CreateNoLinkRefusesASymbolicLinkInItsPlaceOnly) {
  writeFile("target", "kept");
  writeFile("Plain", "long old content");
  makeDir("real");
  // The link targets are relative, so they are looked up from the directory that holds the link,
  // which is the scratch directory.
  ASSERT_EQ(::symlink("target", path("link").c_str()), 0);
  ASSERT_EQ(::symlink("nowhere", path("dangling").c_str()), 0);
  ASSERT_EQ(::symlink("real", path("dirlink").c_str()), 0);
  struct Case {
    const char* name;
    DosError code;
  } cases[] = {
      {.name = "link", .code = DosError::accessDenied},
      {.name = "LINK", .code = DosError::accessDenied},  // found without regard to case
      {.name = "dangling", .code = DosError::accessDenied},
      {.name = "plain", .code = DosError::ok},  // replaced, as create does
      {.name = "new", .code = DosError::ok},
      {.name = "dirlink/in", .code = DosError::ok},  // a directory on the way may be a link
  };
  for (const Case& c : cases) {
    DosFile f;
    EXPECT_EQ(f.createNoLink(path(c.name)), c.code) << c.name;
    EXPECT_EQ(f.isOpen(), c.code == DosError::ok) << c.name;
  }
  EXPECT_EQ(readFile("target"), "kept");
  // Creating through the dangling link would have made this file, so its absence shows that the
  // link was not followed.
  EXPECT_FALSE(std::filesystem::exists(path("nowhere")));
  // Nothing was written after the create, so an empty file means that the old content was cut.
  EXPECT_EQ(readFile("Plain"), "");
  EXPECT_TRUE(std::filesystem::exists(path("real/in")));
  EXPECT_TRUE(isSymbolicLink(path("LINK")));
  EXPECT_FALSE(isSymbolicLink(path("plain")));
}

TEST_F(DosFileTest, FailedOpensGiveDosCodes) {
  makeDir("adir");
  writeFile("plain", "x");
  // A missing last component gives fileNotFound. A missing directory before it, or a plain file
  // used as one, gives pathNotFound, and a directory opened as a file gives accessDenied.
  struct Case {
    const char* name;
    Access access;
    DosError expected;
  } cases[] = {
      {"missing.txt", Access::readOnly, DosError::fileNotFound},
      {"nodir/missing.txt", Access::readOnly, DosError::pathNotFound},
      {"NODIR\\deeper\\missing.txt", Access::readWrite, DosError::pathNotFound},
      {"plain/below", Access::readOnly, DosError::pathNotFound},
      {"adir", Access::readOnly, DosError::accessDenied},
      {"ADIR", Access::readWrite, DosError::accessDenied},
  };
  for (const Case& c : cases) {
    DosFile f;
    EXPECT_EQ(f.open(path(c.name), c.access), c.expected) << c.name;
    EXPECT_FALSE(f.isOpen()) << c.name;
  }
  DosFile f;
  EXPECT_EQ(f.create(path("nodir/new.txt")), DosError::pathNotFound);
  EXPECT_EQ(f.create(path("adir")), DosError::accessDenied);
}

TEST_F(DosFileTest, FileWithoutReadPermissionIsAccessDenied) {
  writeFile("secret", "x");
  // Mode 0200 lets the owner write but not read.
  ASSERT_EQ(::chmod(path("secret").c_str(), 0200), 0);
  // Root reads every file, so the file is opened as an ordinary user.
  const auto run = test_support::runUnprivileged(dir_, [&] {
    DosFile f;
    const DosError opened = f.open(path("secret"), Access::readOnly);
    // Set to true so that the false expected below must come from fileExists().
    bool exists = true;
    const DosError tested = fileExists(path("secret"), exists);
    return std::tuple{opened, tested, exists};
  });
  if (run.skipped) GTEST_SKIP() << run.reason;
  // A run that could not be done is skipped above, but one that started and brought no result is a
  // failure.
  ASSERT_TRUE(run.seen) << run.reason;
  const auto [opened, tested, exists] = *run.seen;
  EXPECT_EQ(opened, DosError::accessDenied);
  // The file is there: the existence test reports the refusal, not a missing file.
  EXPECT_EQ(tested, DosError::accessDenied);
  EXPECT_FALSE(exists);
}

TEST_F(DosFileTest, OperationsOnAClosedFileAreInvalidHandle) {
  DosFile f;
  char c = 0;
  std::size_t got = 0;
  std::int64_t size = 0;
  EXPECT_EQ(f.read(&c, 1, got), DosError::invalidHandle);
  EXPECT_EQ(f.write(&c, 1), DosError::invalidHandle);
  EXPECT_EQ(f.seek(0), DosError::invalidHandle);
  EXPECT_EQ(f.size(size), DosError::invalidHandle);
  // Closing a file that was never opened is an error too, not a silent success.
  EXPECT_EQ(f.close(), DosError::invalidHandle);
}

TEST_F(DosFileTest, MovingHandsTheOpenFileOver) {
  writeFile("m", "abc");
  DosFile a;
  ASSERT_EQ(a.open(path("m"), Access::readOnly), DosError::ok);
  ASSERT_EQ(a.seek(1), DosError::ok);
  // The position travels with the handle: b goes on at offset 1 and reads the letter b, and after
  // the second move d reads c at offset 2.
  DosFile b(std::move(a));
  EXPECT_FALSE(a.isOpen());  // NOLINT(bugprone-use-after-move): moved-from state is defined
  ASSERT_TRUE(b.isOpen());
  EXPECT_EQ(b.position(), 1);
  char c = 0;
  ASSERT_EQ(b.readExact(&c, 1), DosError::ok);
  EXPECT_EQ(c, 'b');
  DosFile d;
  d = std::move(b);
  ASSERT_EQ(d.readExact(&c, 1), DosError::ok);
  EXPECT_EQ(c, 'c');
}

TEST(DosFileFull, AWriteOnAFullDiskIs101) {
  DosFile f;
  // On Linux each write to /dev/full fails for lack of space. The error has to come from write()
  // itself, not later from close().
  if (f.open("/dev/full", Access::readWrite) != DosError::ok) GTEST_SKIP() << "no /dev/full";
  EXPECT_EQ(f.write("x", 1), DosError::writeFailed);
}

TEST_F(DosFileTest, NegativeSeekIsRefused) {
  DosFile f;
  ASSERT_EQ(f.create(path("n")), DosError::ok);
  EXPECT_NE(f.seek(-1), DosError::ok);
  // The refused seek must leave the position where it was.
  EXPECT_EQ(f.position(), 0);
}

}  // namespace
}  // namespace dos
