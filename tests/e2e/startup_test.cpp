// Before the lister: the introduction, the notice when the .INF is missing, a
// list executable started without the archive library, and a terminal too
// small for the lister.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include "tests/e2e/keys.h"
#include "tests/e2e/list_image.h"
#include "tests/e2e/lister_story.h"

namespace e2e {
namespace {

TEST(Startup, IntroductionThenTheMissingInfNoticeEndsAfterAKey) {
  ScratchDir dir;
  dir.write("listing.txt", numberedLines(30));
  ASSERT_TRUE(runMklist(dir, {"--bbs", "Nowhere BBS", "--no-inf", "--out", dir.file("ALLFILES.EXE"),
                              dir.file("listing.txt")}));
  ASSERT_FALSE(dir.exists("ALLFILES.INF"));
  PtySession s(listerRun(dir.path().string(), {"ALLFILES.EXE"}));

  const std::vector<std::string> intro = introductionLines("ALLFILES.EXE", "ALLFILES");
  ASSERT_TRUE(s.waitForText(intro.back()));
  for (int row = 1; row <= 14; ++row) {
    EXPECT_EQ(trimRight(s.screen().rowText(row)), intro[static_cast<std::size_t>(row - 1)])
        << "row " << row;
  }
  // Console output is in the terminal's own colours.
  const ShownCell banner = s.screen().cell(1, 2);
  EXPECT_TRUE(banner.fgDefault && banner.bgDefault) << s.dump();

  const int bells = s.screen().bells();
  s.send(keys::kEnter);
  const std::vector<std::string> notice = missingInfLines("ALLFILES.INF", "ALLFILES");
  ASSERT_TRUE(s.waitForText(notice.back()));
  const int first = s.screen().findRow(notice[1]);
  ASSERT_GE(first, 2) << s.dump();
  EXPECT_EQ(trimRight(s.screen().rowText(first - 1)), "");
  for (std::size_t i = 1; i < notice.size(); ++i) {
    EXPECT_EQ(trimRight(s.screen().rowText(first + static_cast<int>(i) - 1)), notice[i]);
  }
  EXPECT_GT(s.screen().bells(), bells) << "the notice comes with the error beep";
  EXPECT_FALSE(s.exited());

  s.send("x");
  ASSERT_TRUE(s.waitForExit());
  EXPECT_EQ(s.exitCode(), 0);
  ASSERT_TRUE(waitForRestoredTerminal(s));
  // The notice stays on the screen; the lister never drew anything.
  EXPECT_NE(s.screen().findRow(notice[1]), 0) << s.dump();
  EXPECT_EQ(s.screen().findRow("Press F1 for Help"), 0) << s.dump();
}

// libarchive is loaded only for a list that needs it: with a broken copy of
// it first on the library path, a list executable shows its introduction as
// ever, and a file that may be an archive is refused with one line naming
// the library, before anything is drawn.
TEST(Startup, TheArchiveLibraryIsLoadedOnlyForAListThatNeedsIt) {
  ScratchDir dir;
  dir.write("listing.txt", numberedLines(30));
  ASSERT_TRUE(runMklist(
      dir, {"--bbs", "Nowhere BBS", "--out", dir.file("ALLFILES.EXE"), dir.file("listing.txt")}));
  dir.write("FILES.BBS", "ONE.ZIP   a file\r\n");
  std::filesystem::create_directory(dir.path() / "broken");
  dir.write("broken/libarchive.so.13", "not a library");
  const std::pair<std::string, std::string> brokenPath = {"LD_LIBRARY_PATH", dir.file("broken")};

  SessionOptions exe = listerRun(dir.path().string(), {"ALLFILES.EXE"});
  exe.env.push_back(brokenPath);
  PtySession viewer(exe);
  ASSERT_TRUE(viewer.waitForText(introductionLines("ALLFILES.EXE", "ALLFILES").back()));
  viewer.signal(SIGTERM);
  ASSERT_TRUE(viewer.waitForExit());

  SessionOptions text = listerRun(dir.path().string(), {"FILES.BBS"});
  text.env.push_back(brokenPath);
  PtySession refused(text);
  ASSERT_TRUE(refused.waitForExit());
  EXPECT_EQ(refused.exitCode(), 1);
  const std::string& line = refused.errorOutput();
  EXPECT_EQ(line.rfind("quobrix: FILES.BBS: libarchive, which tells an archive from a text list, "
                       "cannot be loaded: ",
                       0),
            0u)
      << line;
  EXPECT_NE(line.find("libarchive.so.13"), std::string::npos) << line;
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
  EXPECT_EQ(refused.screen().findRow("Press F1 for Help"), 0) << refused.dump();
}

struct Geometry {
  int cols;
  int rows;
};

class TooSmall : public testing::TestWithParam<Geometry> {};

TEST_P(TooSmall, SaysSoAndDrawsNothing) {
  ScratchDir dir;
  dir.write("listing.txt", numberedLines(30));
  ASSERT_TRUE(runMklist(
      dir, {"--bbs", "Small BBS", "--out", dir.file("ALLFILES.EXE"), dir.file("listing.txt")}));
  PtySession s(listerRun(dir.path().string(), {"ALLFILES.EXE"}, GetParam().rows, GetParam().cols));
  ASSERT_TRUE(s.waitForExit());
  EXPECT_NE(s.exitCode(), 0) << s.dump();
  EXPECT_NE(s.errorOutput().find("80"), std::string::npos) << s.dump();
  EXPECT_NE(s.errorOutput().find("24"), std::string::npos) << s.dump();
  ASSERT_TRUE(waitForRestoredTerminal(s));
  for (int row = 1; row <= s.screen().rows(); ++row) {
    EXPECT_EQ(trimRight(s.screen().rowText(row)), "") << "row " << row << "\n" << s.dump();
  }
}

INSTANTIATE_TEST_SUITE_P(Terminals, TooSmall, testing::Values(Geometry{79, 25}, Geometry{80, 23}),
                         [](const testing::TestParamInfo<Geometry>& p) {
                           return std::to_string(p.param.cols) + "x" + std::to_string(p.param.rows);
                         });

}  // namespace
}  // namespace e2e
