// Where the shell's prompt lands when the lister ends with its screen still
// standing (a signal, a run-time error): at the start of the row below the last
// row the lister used, so that the prompt and any report come below the list.
// On a window of 25 rows that is one line scrolled up; on a taller one, the
// row below the status line.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "tests/e2e/keys.h"
#include "tests/e2e/lister_story.h"

namespace e2e {
namespace {

struct Ending {
  const char* name;
  int rows;
  int signal;  // 0: a run-time error (C refuses the link in the colour file's place)
};

class PromptRow : public ListerStory, public testing::WithParamInterface<Ending> {};

TEST_P(PromptRow, IsBelowTheListersScreen) {
  const Ending e = GetParam();
  ScratchDir work;
  work.write("ALLFILES.INF", "");
  std::filesystem::create_symlink("elsewhere", work.path() / "VIVOVERA.COL");
  PtySession s(listerRun(work.path().string(), {listDir().file("ALLFILES.EXE")}, e.rows));
  ASSERT_TRUE(passIntroduction(s));
  const int statusRow = layoutRows(e.rows);
  ASSERT_TRUE(waitForPage(s, 1, kLines, statusRow - 2));
  if (e.signal != 0) {
    s.signal(e.signal);
  } else {
    s.send("c");
  }
  ASSERT_TRUE(s.waitForExit());
  ASSERT_TRUE(waitForRestoredTerminal(s));
  const TerminalEmulator& screen = s.screen();
  EXPECT_EQ(screen.cursorCol(), 1) << s.dump();
  if (statusRow < e.rows) {
    EXPECT_EQ(screen.cursorRow(), statusRow + 1) << s.dump();
    EXPECT_TRUE(pageShows(screen, 1, kLines, statusRow - 2)) << s.dump();
  } else {
    // The last row was in use: everything moved up one line for the prompt.
    EXPECT_EQ(screen.cursorRow(), e.rows) << s.dump();
    EXPECT_EQ(screen.text(1, e.rows - 1, 79), statusText("ALLFILES.EXE", statusRow - 2))
        << s.dump();
    EXPECT_EQ(trimRight(screen.rowText(e.rows)), "") << s.dump();
  }
  if (e.signal == 0) {
    EXPECT_EQ(s.exitCode(), 5);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Endings, PromptRow,
    testing::Values(Ending{"Sigterm", 25, SIGTERM}, Ending{"SighupOnATallWindow", 60, SIGHUP},
                    Ending{"RunTimeError", 25, 0}, Ending{"RunTimeErrorOnATallWindow", 60, 0}),
    [](const testing::TestParamInfo<Ending>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace e2e
