// The retried primitives and whole-file routines, on a real temporary directory.
#include "msgbase/shared_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "msg_test_support.h"

namespace msgbase {
namespace {

using msgtest::readFile;
using msgtest::TempDir;
using msgtest::writeFile;

TEST(SharedFile, FileExistsSeesFilesNotDirectoriesOrDevices) {
  TempDir t;
  writeFile(t.file("2.msg"), "x");
  writeFile(t.file(".hidden"), "x");
  std::filesystem::create_directory(t.file("sub"));
  ASSERT_EQ(::mkfifo(t.file("pipe").c_str(), 0600), 0);
  SharedFileAccess io;
  struct Case {
    std::string name;
    bool exists;
  } cases[] = {
      {t.file("2.msg"), true},
      {t.file("2.MSG"), true},  // names match without regard to case
      {t.dir() + "2.Msg", true},
      {t.file(".hidden"), true},
      {t.file("sub"), false},   // a directory is no file
      {t.file("pipe"), false},  // nor a system entry
      {t.file("3.msg"), false},
      {t.file("nodir/2.msg"), false},
      {"", false},
      {t.dir(), false},
      // The directory test: "Nul" in an existing directory, in any case.
      {t.dir() + "Nul", true},
      {t.dir() + "NUL", true},
      {t.file("sub") + "\\Nul", true},
      {t.file("missing") + "\\Nul", false},
      {t.file("2.msg") + "\\Nul", false},
  };
  for (const auto& c : cases) EXPECT_EQ(io.fileExists(c.name), c.exists) << c.name;
}

TEST(SharedFile, FileSizeByName) {
  TempDir t;
  writeFile(t.file("LASTREAD"), std::string(7, '\0'));
  SharedFileAccess io;
  EXPECT_EQ(io.fileSizeByName(t.dir() + "LastRead"), 7);
  EXPECT_EQ(io.fileSizeByName(t.dir() + "none"), -1);
  EXPECT_EQ(io.fileSizeByName(t.dir() + "none/x"), -1);
}

TEST(SharedFile, ReadAt) {
  TempDir t;
  writeFile(t.file("f"), "abcd");
  SharedFileAccess io;
  char buf[4] = {'-', '-', '-', '-'};
  std::uint16_t got = 99;
  EXPECT_EQ(io.readAt(t.file("f"), buf, 2, 1, &got), 0);
  EXPECT_EQ(got, 2);
  EXPECT_EQ(std::string(buf, 2), "bc");
  // A read beyond the end is no error; nothing is read.
  EXPECT_EQ(io.readAt(t.file("f"), buf, 2, 6, &got), 0);
  EXPECT_EQ(got, 0);
  EXPECT_EQ(io.readAt(t.file("missing"), buf, 2, 0, &got), kCodeNotFound);
}

TEST(SharedFile, WriteAtCreatesAndKeepsTheRest) {
  TempDir t;
  SharedFileAccess io;
  EXPECT_EQ(io.writeAt(t.file("f"), "xy", 2, 3), 0);
  EXPECT_EQ(readFile(t.file("f")), std::string("\0\0\0xy", 5));
  EXPECT_EQ(io.writeAt(t.file("F"), "A", 1, 0), 0);  // the existing file, any case
  EXPECT_EQ(readFile(t.file("f")), std::string("A\0\0xy", 5));
  EXPECT_EQ(io.createFile(t.file("empty"), nullptr, 0), 0);
  EXPECT_EQ(readFile(t.file("empty")), "");
  EXPECT_EQ(io.createFile(t.file("f"), nullptr, 0), 0);  // does not empty a file
  EXPECT_EQ(readFile(t.file("f")).size(), 5u);
  EXPECT_EQ(io.writeAt(t.file("nodir/f"), "x", 1, 0), 3);
  std::filesystem::create_directory(t.file("dir"));
  EXPECT_EQ(io.writeAt(t.file("dir"), "x", 1, 0), 5);
}

TEST(SharedFile, GrowFileWritesBlocksOf8000) {
  TempDir t;
  struct Case {
    std::uint32_t size;
    std::uint32_t writes;
  } cases[] = {{20000, 3}, {8000, 1}, {8001, 2}, {2, 1}, {0, 0}};
  for (const auto& c : cases) {
    SharedFileAccess io;
    const std::string name = t.file("g" + std::to_string(c.size));
    EXPECT_EQ(io.growFile(name, c.size), 0);
    EXPECT_EQ(io.blockWrites, c.writes) << c.size;
    EXPECT_EQ(readFile(name), std::string(c.size, '\0'));
  }
  // An existing file grows from its end and keeps its bytes; a larger one stays.
  writeFile(t.file("h"), "abc");
  SharedFileAccess io;
  EXPECT_EQ(io.growFile(t.file("h"), 6), 0);
  EXPECT_EQ(readFile(t.file("h")), std::string("abc\0\0\0", 6));
  EXPECT_EQ(io.growFile(t.file("h"), 2), 0);
  EXPECT_EQ(readFile(t.file("h")).size(), 6u);
  EXPECT_EQ(io.growFile(t.file("nodir/h"), 2), 3);
}

TEST(SharedFile, MakeUniqueNameReservesAFreshName) {
  TempDir t;
  SharedFileAccess io;
  const std::string a = io.makeUniqueName(t.file(""));
  const std::string b = io.makeUniqueName(t.dir().substr(0, t.dir().size() - 1));
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  EXPECT_NE(a, b);
  // With the backslash appended to a directory without a separator at the end.
  EXPECT_EQ(b.substr(0, t.dir().size()), t.dir().substr(0, t.dir().size() - 1) + "\\");
  EXPECT_EQ(a.size(), t.dir().size() + 1 + 8);  // "dir/" + "\\" + eight characters
  EXPECT_FALSE(io.fileExists(a));               // only reserved for the moment
  EXPECT_TRUE(msgtest::listDir(t.dir()).empty());
  EXPECT_EQ(io.makeUniqueName(t.file("missing")), "");
}

TEST(SharedFile, MakeDirectoriesLevelByLevel) {
  TempDir t;
  SharedFileAccess io;
  // Backslash form, as a DOS configuration writes it, three levels missing.
  EXPECT_TRUE(io.makeDirectories(t.file("FD") + "\\NETMAIL\\IN"));
  EXPECT_TRUE(std::filesystem::is_directory(t.file("FD/NETMAIL/IN")));
  EXPECT_TRUE(io.makeDirectories(t.file("FD")));  // exists already
  EXPECT_TRUE(io.makeDirectories(t.file("a/b/")));
  EXPECT_TRUE(std::filesystem::is_directory(t.file("a/b")));
  writeFile(t.file("plain"), "x");
  EXPECT_FALSE(io.makeDirectories(t.file("plain/sub")));
}

TEST(SharedFile, RetriesOnlyAccessDeniedAndBoundedByRetryCount) {
  TempDir t;
  std::filesystem::create_directory(t.file("dir"));
  SharedFileAccess io;
  BoundFile f;
  ASSERT_TRUE(io.bindFileName(f, t.file("dir")));
  f.openMode = kOpenReadDenyNone;
  // Opening a directory is "access denied" every time: all 150 tries are made.
  EXPECT_FALSE(io.resetRetry(f));
  EXPECT_EQ(io.lastFileError, 5);
  EXPECT_EQ(io.tries, 150u);
  // Any other error ends at once.
  io.tries = 0;
  ASSERT_TRUE(io.bindFileName(f, t.file("missing")));
  EXPECT_FALSE(io.resetRetry(f));
  EXPECT_EQ(io.lastFileError, 2);
  EXPECT_EQ(io.tries, 1u);
  // No tries at all leave error 5.
  io.tries = 0;
  io.retryCount = 0;
  writeFile(t.file("f"), "x");
  ASSERT_TRUE(io.bindFileName(f, t.file("f")));
  EXPECT_FALSE(io.resetRetry(f));
  EXPECT_EQ(io.lastFileError, 5);
  EXPECT_EQ(io.tries, 0u);
}

}  // namespace
}  // namespace msgbase
