// The companion files (VIVOVERA.CFG, VIVOVERA.COL, the area file) as a stranger
// may leave them: a link to a device that never ends, a FIFO a writer holds
// open, a file of gigabytes, a link to itself. The viewer reads only a regular
// file, and no more of it than a real one holds: each ends the run with the
// run-time error that names the file and says why, where reading it would have
// kept the viewer busy for good or for many seconds. Every wait of the session
// has its limit, and the session kills a viewer that still runs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/e2e/lister_story.h"
#include "tests/support/run_time_report.h"

namespace e2e {
namespace {

enum class Shape { device, fifoHeldOpen, sparseGigabytes, linkToItself };

struct Case {
  const char* what;
  const char* file;
  Shape shape;
  dos::CheckSite site;
  const char* reason;
};

const Case kCases[] = {
    {.what = "config a link to dev zero",
     .file = "VIVOVERA.CFG",
     .shape = Shape::device,
     .site = dos::CheckSite::configLoad,
     .reason = "is not a regular file"},
    {.what = "colours a link to dev zero",
     .file = "VIVOVERA.COL",
     .shape = Shape::device,
     .site = dos::CheckSite::coloursLoad,
     .reason = "is not a regular file"},
    {.what = "config a FIFO held open",
     .file = "VIVOVERA.CFG",
     .shape = Shape::fifoHeldOpen,
     .site = dos::CheckSite::configLoad,
     .reason = "is not a regular file"},
    {.what = "config of four sparse gigabytes",
     .file = "VIVOVERA.CFG",
     .shape = Shape::sparseGigabytes,
     .site = dos::CheckSite::configLoad,
     .reason = "is larger than 1 MiB, more than a configuration file holds"},
    {.what = "config a link to itself",
     .file = "VIVOVERA.CFG",
     .shape = Shape::linkToItself,
     .site = dos::CheckSite::configLoad,
     .reason = "is a symbolic link that leads round to itself"},
    {.what = "area file a link to dev zero",
     .file = "ALLFILES.INF",
     .shape = Shape::device,
     .site = dos::CheckSite::overviewOpen,
     .reason = "is not a regular file"},
    {.what = "area file a FIFO held open",
     .file = "ALLFILES.INF",
     .shape = Shape::fifoHeldOpen,
     .site = dos::CheckSite::overviewOpen,
     .reason = "is not a regular file"},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class CompanionFile : public ListerStory, public testing::WithParamInterface<Case> {};

TEST_P(CompanionFile, ThatIsNoFileACallerWroteEndsWithTheRunTimeError) {
  const Case& c = GetParam();
  ScratchDir work;
  if (std::string(c.file) != "ALLFILES.INF") work.write("ALLFILES.INF", "");
  const std::string path = (work.path() / c.file).string();
  int writer = -1;
  switch (c.shape) {
    case Shape::device:
      std::filesystem::create_symlink("/dev/zero", path);
      break;
    case Shape::fifoHeldOpen:
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
      writer = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
      ASSERT_GE(writer, 0);
      break;
    case Shape::sparseGigabytes:
      work.write(c.file, "Outbound /out\r\n");
      ASSERT_EQ(::truncate(path.c_str(), off_t{4} << 30), 0);
      break;
    case Shape::linkToItself:
      std::filesystem::create_symlink(c.file, path);
      break;
  }
  PtySession s(listerRun(work.path().string(), {listDir().file("ALLFILES.EXE")}));
  // The area file is read before the introduction, the other two after it.
  ASSERT_TRUE(
      s.waitFor([&] { return s.exited() || s.screen().findRow("<Press a key to continue>") != 0; },
                "the introduction or the end"));
  if (!s.exited()) s.send(" ");
  ASSERT_TRUE(s.waitForExit());
  if (writer >= 0) ::close(writer);
  EXPECT_EQ(s.exitCode(), 5) << s.dump();
  EXPECT_EQ(s.errorOutput(),
            test_support::reportLine(5, c.site) + "\nquobrix: " + c.file + ": " + c.reason + "\n")
      << s.dump();
  ASSERT_TRUE(waitForRestoredTerminal(s));
}

INSTANTIATE_TEST_SUITE_P(Shapes, CompanionFile, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& p) {
                           std::string name;
                           for (const char* w = p.param.what; *w != '\0'; ++w)
                             name += std::isalnum(static_cast<unsigned char>(*w)) != 0 ? *w : '_';
                           return name;
                         });

}  // namespace
}  // namespace e2e
