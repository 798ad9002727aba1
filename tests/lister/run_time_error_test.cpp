// The run-time error's two lines: the report naming the check site by its
// text, and the line in plain words (the reason by DOS code, refined by the
// path where the code covers several causes, a site's own reason, the line
// without a path); the check raising nothing for success.
#include "lister/run_time_error.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "list_fixture.h"

namespace {

using dos::CheckSite;
using lister::plainReason;
using lister::RunTimeError;

TEST(PlainWords, TheReasonByCodeAndPath) {
  lister_test::ScratchDir dir;
  ASSERT_EQ(::mkdir("adir", 0755), 0);
  lister_test::writeFile("afile", "x");
  ASSERT_EQ(::symlink("aloop", "aloop"), 0);
  const struct {
    int code;
    const char* path;
    const char* reason;
  } cases[] = {
      {2, "NOSUCH.EXE", "no such file"},
      {3, "gone/LIST.EXE", "the directory gone does not exist"},
      {3, "gone/deeper/LIST.EXE", "the directory gone does not exist"},
      {3, "adir/gone/LIST.EXE", "the directory adir/gone does not exist"},
      {3, "adir\\gone\\LIST.EXE", "the directory adir\\gone does not exist"},
      // A blank at the end of the directory's name can be seen.
      {3, "adir/gone /LIST.EXE", "the directory \"adir/gone \" does not exist"},
      {3, "my out/LIST.EXE", "the directory \"my out\" does not exist"},
      {3, "afile/LIST.EXE", "afile is not a directory"},
      {3, "adir/LIST.EXE", "its directory cannot be reached"},  // the code, not the path, says so
      {4, "LIST.EXE", "too many files open"},
      {5, "afile", "permission denied"},
      {5, "/var/spool/ftn/out/0119020F.REQ", "permission denied"},
      {5, "adir", "is a directory"},
      {5, "aloop", "is a symbolic link that leads round to itself"},
      {5, "", "permission denied"},
      {100, "LIST.EXE", "read past the end of the file"},
      {101, "LIST.TXT", "could not be written (the disk may be full)"},
      {203, "", "out of memory"},
      {77, "x", "DOS error 77"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plainReason(static_cast<std::uint16_t>(c.code), c.path), c.reason)
        << c.code << " " << c.path;
  }
}

TEST(PlainWords, TheLineNamesTheFileAndPrefersTheSitesReason) {
  EXPECT_EQ((RunTimeError{2, CheckSite::listOpen, "ALLFILES.EXE", {}}).plainWords(),
            "quobrix: ALLFILES.EXE: no such file");
  EXPECT_EQ((RunTimeError{100, CheckSite::listHeaderLength, "ALLFILES.EXE",
                          "the list ends inside its header"})
                .plainWords(),
            "quobrix: ALLFILES.EXE: the list ends inside its header");
  EXPECT_EQ((RunTimeError{203, CheckSite::heap, {}, {}}).plainWords(), "quobrix: out of memory");
  // A path with a blank in it is quoted, so that its ends can be seen.
  EXPECT_EQ((RunTimeError{5, CheckSite::busyFlagTake, "/var/spool/ftn/my outb/0119020f.bsy", {}})
                .plainWords(),
            "quobrix: \"/var/spool/ftn/my outb/0119020f.bsy\": permission denied");
  EXPECT_EQ((RunTimeError{5, CheckSite::configLoad, "VIVOVERA.CFG", "line 3 holds a NUL byte"})
                .plainWords(),
            "quobrix: VIVOVERA.CFG: line 3 holds a NUL byte");
}

TEST(PlainWords, TheReportNamesTheSiteByItsText) {
  EXPECT_EQ((RunTimeError{2, CheckSite::listOpen, "ALLFILES.EXE", {}}).report(),
            "Runtime error 2 at 0001:0010.");
  EXPECT_EQ((RunTimeError{5, CheckSite::overviewOpen, "ALLFILES.INF", {}}).report(),
            "Runtime error 5 at 0004:0012.");
  EXPECT_EQ((RunTimeError{203, CheckSite::heap, {}, {}}).report(),
            "Runtime error 203 at 0009:0001.");
}

TEST(PlainWords, TheCheckGivesASitesReasonOnlyForAReadPastTheEnd) {
  const auto check = [](dos::DosError e) {
    lister::ioCheck(e, CheckSite::listHeaderLength, "LIST.EXE", "the list ends inside its header");
  };
  const auto thrown = [&check](dos::DosError e) {
    try {
      check(e);
    } catch (const RunTimeError& error) {
      return error;
    }
    ADD_FAILURE() << "no run-time error for code " << dos::code(e);
    return RunTimeError{};
  };
  const RunTimeError pastEnd = thrown(dos::DosError::readPastEnd);
  EXPECT_EQ(pastEnd.code, 100);
  EXPECT_EQ(pastEnd.site, CheckSite::listHeaderLength);
  EXPECT_EQ(pastEnd.plainWords(), "quobrix: LIST.EXE: the list ends inside its header");
  const RunTimeError denied = thrown(dos::DosError::accessDenied);
  EXPECT_EQ(denied.code, 5);
  EXPECT_EQ(denied.site, CheckSite::listHeaderLength);
  EXPECT_EQ(denied.plainWords(), "quobrix: LIST.EXE: permission denied");
  EXPECT_NO_THROW(check(dos::DosError::ok));
}

}  // namespace
