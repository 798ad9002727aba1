// The tag route: the .TAG file's name from the program path, its CR LF lines in
// tag-list order in the current directory, the older file it replaces, and the
// run-time errors of a file that cannot be made or written, which leave no
// file cut short behind.
#include "request/tag_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "request_test_support.h"
#include "tests/support/unprivileged.h"

namespace request {
namespace {

using request_test::tagListOf;
using request_test::WorkDir;

TEST(TagFile, NameIsTheProgramNameWithoutDirectoryAndExtension) {
  const struct {
    const char* exePath;
    const char* tagName;
  } cases[] = {
      {"ALLFILES.EXE", "ALLFILES.TAG"},
      {"/home/me/lists/NEWFILES.EXE", "NEWFILES.TAG"},
      {"C:\\LISTS\\ALLFILES.EXE", "ALLFILES.TAG"},
      {"lists/allfiles.exe", "allfiles.TAG"},
      {"/x/VERYLONGNAME.EXE", "VERYLONG.TAG"},
      {"/x/NOEXT", "NOEXT.TAG"},
  };
  for (const auto& c : cases) EXPECT_EQ(tagFileName(c.exePath), c.tagName) << c.exePath;
}

TEST(TagFile, WritesTheNamesInTheCurrentDirectoryReplacingAnOlderFile) {
  WorkDir dir;
  dir.makeDir("lists");
  const std::string exe = dir.file("lists/ALLFILES.EXE");
  ASSERT_TRUE(WriteTagFile(tagListOf({"ONE.ZIP", "two.arj", "2.1"}), exe).isDone());
  EXPECT_EQ(dir.read("ALLFILES.TAG"), "ONE.ZIP\r\ntwo.arj\r\n2.1\r\n");
  EXPECT_FALSE(dir.exists("lists/ALLFILES.TAG"));

  ASSERT_TRUE(WriteTagFile(tagListOf({"THREE.LZH"}), exe).isDone());
  EXPECT_EQ(dir.read("ALLFILES.TAG"), "THREE.LZH\r\n");

  // An older file spelled in lower case is the one replaced: no second file.
  std::filesystem::rename(dir.file("ALLFILES.TAG"), dir.file("allfiles.tag"));
  ASSERT_TRUE(WriteTagFile(tagListOf({"FOUR.ZIP"}), exe).isDone());
  EXPECT_EQ(dir.read("allfiles.tag"), "FOUR.ZIP\r\n");
  EXPECT_FALSE(dir.exists("ALLFILES.TAG"));
}

TEST(TagFile, ADirectoryOfThatNameIsAccessDenied) {
  WorkDir dir;
  dir.makeDir("ALLFILES.TAG");
  const RequestOutcome r = WriteTagFile(tagListOf({"ONE.ZIP"}), "ALLFILES.EXE");
  EXPECT_EQ(r.kind, RequestOutcome::Kind::runTimeError);
  EXPECT_EQ(dos::code(r.failure.error), 5);
  EXPECT_EQ(r.failure.path, "ALLFILES.TAG");
  EXPECT_EQ(r.failure.site, dos::CheckSite::tagFileCreate);
}

// The .TAG file lies beside a downloaded list, whose archive may carry a
// symbolic link in its place: refused, and nothing is written through it.
TEST(TagFile, ASymbolicLinkInItsPlaceIsRefused) {
  for (const bool dangling : {false, true}) {
    WorkDir dir;
    if (!dangling) dir.write("victim", "keep me");
    std::filesystem::create_symlink("victim", dir.file("ALLFILES.TAG"));
    const RequestOutcome r = WriteTagFile(tagListOf({"ONE.ZIP"}), "ALLFILES.EXE");
    EXPECT_EQ(r.kind, RequestOutcome::Kind::runTimeError) << dangling;
    EXPECT_EQ(dos::code(r.failure.error), 5) << dangling;
    EXPECT_EQ(r.failure.path, "ALLFILES.TAG") << dangling;
    EXPECT_EQ(r.failure.reason, "is a symbolic link, and nothing is written through it")
        << dangling;
    if (dangling) {
      EXPECT_FALSE(dir.exists("victim"));
    } else {
      EXPECT_EQ(dir.read("victim"), "keep me");
    }
  }
}

TEST(TagFile, ACurrentDirectoryThatCannotBeWrittenIsAccessDenied) {
  WorkDir dir;
  dir.makeDir("ro");
  std::filesystem::current_path(dir.file("ro"));
  std::filesystem::permissions(
      dir.file("ro"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const auto run = test_support::runUnprivileged(dir.path(), [&] {
    const RequestOutcome r = WriteTagFile(tagListOf({"ONE.ZIP"}), "ALLFILES.EXE");
    return std::tuple{r.kind, dos::code(r.failure.error), r.failure.site,
                      std::filesystem::is_empty(dir.file("ro"))};
  });
  std::filesystem::current_path(dir.path());
  if (run.skipped) GTEST_SKIP() << run.reason;
  ASSERT_TRUE(run.seen) << run.reason;
  const auto [kind, code, site, empty] = *run.seen;
  EXPECT_EQ(kind, RequestOutcome::Kind::runTimeError);
  EXPECT_EQ(code, 5);
  EXPECT_EQ(site, dos::CheckSite::tagFileCreate);
  EXPECT_TRUE(empty);
}

TEST(TagFile, AFullDiskIs101AndLeavesNoFileCutShort) {
  WorkDir dir;
  TagList many;
  for (int i = 0; i < 100; ++i) (void)many.add("FILE" + std::to_string(i) + ".ZIP");
  const int code = request_test::runWithFileLimit(100, [&] {
    const RequestOutcome r = WriteTagFile(many, "ALLFILES.EXE");
    // 0 for any other ending, or the error at another site.
    const bool atWrite = r.failure.site == dos::CheckSite::tagFileWrite;
    return r.kind == RequestOutcome::Kind::runTimeError && atWrite ? dos::code(r.failure.error) : 0;
  });
  EXPECT_EQ(code, 101);
  EXPECT_FALSE(dir.exists("ALLFILES.TAG"));
}

}  // namespace
}  // namespace request
